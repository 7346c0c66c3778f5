/*
 * Writes a path for messages byte by byte, escaping the backslash too: a literal \x0A in a name
 * comes out as \x5Cx0A, distinct from a real line feed.
 */
#include "DisplayName.h"

#include <cstdio>

std::string DisplayName(const std::string &path) {
    if (path == "-")
        return "<stdin>";
    std::string shown;
    shown.reserve(path.size());
    for (const char ch : path) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown.push_back(ch);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", unsigned(byte));
            shown += escaped;
        }
    }
    return shown;
}
