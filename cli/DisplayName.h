// File names as the command shows them in messages and headers.
#pragma once

#include <string>

/// `path` with every byte that is not printable ASCII written as \xHH, so that a name
/// can neither break a listing's line nor send terminal controls; "-" reads "<stdin>".
std::string DisplayName(const std::string &path);
