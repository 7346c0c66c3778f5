/*
 * Reads a fuzzer dictionary line by line, passes over blank lines and those starting with #, and
 * collects the bytes that the quoted part of each other line stands for. A line that ParseEntry
 * rejects is dropped and reading goes on; duplicates are kept.
 */
#include "FuzzDictionary.h"

#include <cctype>
#include <fstream>

namespace {

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

/// The entry between the first and the last quotation mark of `line`, unescaped.
bool ParseEntry(const std::string &line, std::string &entry) {
    // Searching for the last mark lets \" stand inside an entry and ignores a carriage return
    // after it. A lone mark gives close == open and is rejected.
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open)
        return false;
    entry.clear();
    for (size_t i = open + 1; i < close; i++) {
        if (line[i] != '\\') {
            entry += line[i];
            continue;
        }
        if (++i >= close)
            return false;
        if (line[i] == 'x') {
            const int high = i + 1 < close ? HexDigit(line[i + 1]) : -1;
            const int low = i + 2 < close ? HexDigit(line[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            // For \x41 this adds 4 * 16 + 1 = 65, an 'A'. The jump leaves i on the second digit,
            // and the loop steps past it.
            entry += char(high * 16 + low);
            i += 2;
        } else {
            entry += line[i];
        }
    }
    return !entry.empty();
}

}  // namespace

std::vector<std::string> ReadFuzzDictionary(const std::string &path) {
    std::vector<std::string> entries;
    std::ifstream in(path, std::ios::binary);
    std::string line, entry;
    while (std::getline(in, line)) {
        size_t first = 0;
        while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first])))
            first++;
        if (first == line.size() || line[first] == '#')
            continue;
        if (ParseEntry(line, entry))
            entries.push_back(entry);
    }
    return entries;
}
