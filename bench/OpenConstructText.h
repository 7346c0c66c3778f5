// Documents that stay open for megabytes, shared by the native benchmarks and the
// benchmark of the Windows DLL.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "MibText.h"

/// `piece` repeated to `size` bytes: one long line, cut at a piece's end.
inline std::string LongLine(const std::string &piece, size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() + piece.size() <= size)
        text += piece;
    return text;
}

/// A Mib document of `size` bytes that stays open from near its top: 0 an import list
/// without ";"; 1 a string whose closing quotation mark never comes (the quotation marks
/// and "::=" after it are written as text that keeps it open); 2 a line of 4 MB of braces
/// (the whole document at 1 MB) in the middle of a module; 3 as 1, but the string opens
/// inside a definition that never ends, so that the name it defines, which a later
/// "SEQUENCE OF" would make a table name, holds back the styling of everything after it.
/// 4 the module as it is, nothing open, for comparison. 5 a word alone on the first line
/// followed by nothing but comment lines: the next line that is no comment could make it
/// a definition's name. Gives the position of the keystroke: the middle of the open
/// construct.
inline std::string OpenConstruct(int kind, size_t size, int32_t &position) {
    if (kind == 5) {
        std::string text = "word\n" + LongLine("-- a comment line\n", size - 5);
        position = int32_t(text.find("\n", text.size() / 2) + 4);
        return text;
    }
    if (kind == 2) {
        const size_t line = std::min<size_t>(4 << 20, size);
        std::string text = size > line ? GeneratedModule(size - line) : std::string();
        const size_t middle = text.empty() ? 0 : text.find("\n\n", text.size() / 2) + 1;
        text.insert(middle, std::string(line - 1, '{') + "\n");
        position = int32_t(middle + line / 2);
        return text;
    }
    std::string text = GeneratedModule(size);
    const size_t top = text.find("\n\n", 2000) + 1;
    if (kind == 1 || kind == 3) {
        // Kind 3 keeps the module from its top open too: no definition ends.
        for (size_t i = kind == 1 ? top : 0; i < text.size(); i++)
            if (text[i] == '"')
                text[i] = '\'';
        for (size_t at = text.find("::= {", kind == 1 ? top : 0); at != std::string::npos;
             at = text.find("::= {", at))
            text.replace(at, 3, "=  ");
    }
    if (kind != 4)
        text.insert(top, kind == 0 ? "IMPORTS\n" : "\"\n");
    position = int32_t(text.find("DESCRIPTION", text.size() / 2));
    return text;
}
