// The fuzzers' dictionaries as a source of the bytes each language cares about.
#pragma once

#include <string>
#include <vector>

/// The entries of a libFuzzer dictionary file (`"..."` or `name="..."` per line, with
/// `\\`, `\"` and `\xNN` escapes); comments, blank lines and malformed lines are skipped.
/// Empty when the file cannot be read.
std::vector<std::string> ReadFuzzDictionary(const std::string &path);
