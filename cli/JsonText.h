// Text as a JSON string, for every JSON the command writes: outlines, OIDs and findings.
#pragma once

#include <string>

/// `bytes` as a JSON string, quotes included: UTF-8 as it is, each byte that is not part of
/// a well-formed UTF-8 sequence U+FFFD, so that any bytes make valid JSON and valid UTF-8.
std::string JsonText(const std::string &bytes);
