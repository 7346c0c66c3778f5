// Reading a whole input file, or standard input, as bytes.
#pragma once

#include <cstdint>
#include <string>

/// The largest input the lexers can address: their positions are signed 32-bit.
constexpr int64_t inputLimit = INT32_MAX;

/// Reads the file at `path` ("-" for standard input) into `bytes`, unchanged. On failure
/// returns false with `error` saying why, in words fit to follow the file's name.
bool ReadInput(const std::string &path, std::string &bytes, std::string &error);

/// ReadInput for the command's file arguments: on failure it says why on standard error,
/// "tintworks: NAME: why" with NAME as the command shows the file, and returns false.
bool ReadInputOrSay(const std::string &path, std::string &bytes);
