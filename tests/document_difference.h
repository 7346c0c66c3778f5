// What the long-line and resume tests share: texts made of one piece repeated, and the first
// style or level in which two styled documents differ.
#pragma once

#include <string>

#include "MemoryDocument.h"

/// `piece` repeated until the text holds at least `size` bytes.
inline std::string Repeat(const std::string &piece, size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

/// The first style, then the first fold level, in which `actual` differs from `expected`;
/// empty when there is none.
inline std::string StyleOrLevelDifference(const MemoryDocument &expected, const MemoryDocument &actual) {
    for (size_t i = 0; i < expected.Styles().size(); i++) {
        if (expected.Styles()[i] != actual.Styles()[i])
            return "style at " + std::to_string(i) + ": " + std::to_string(int(actual.Styles()[i])) +
                   " instead of " + std::to_string(int(expected.Styles()[i]));
    }
    for (size_t line = 0; line < expected.Levels().size(); line++) {
        if (expected.Levels()[line] != actual.Levels()[line])
            return "level of line " + std::to_string(line);
    }
    return std::string();
}
