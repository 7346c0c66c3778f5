/*
 * Classifies the bytes at a position by reading the one line around them, with no parse of the
 * whole Makefile. MakeReferenceAt first scans from the line's start to the position, keeping a
 * stack of references still open there. It then tries the cases in a fixed order: the name of the
 * innermost reference, the "$" that opens one, a file of an include line, and last a plain word.
 * The order matters, because a variable's name would also pass as a word.
 */
#include "MakeReferences.h"

#include <cstring>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

/// Bytes that end a word of a rule line or of a reference's arguments.
bool EndsWord(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || std::strchr(":;=#|$(){},'\"\\", c) != nullptr ||
           c == '\0';
}

// Besides the single characters, the directory and file forms count: "@D" and "<F" are automatic,
// "@X" is not.
bool IsAutomatic(std::string_view name) {
    const bool one = name.size() == 1 || (name.size() == 2 && (name[1] == 'D' || name[1] == 'F'));
    return one && std::strchr("@<^?*+%|", name[0]) != nullptr;
}

/// The start of the line holding `position`.
size_t LineStartOf(std::string_view text, size_t position) {
    while (position > 0 && text[position - 1] != '\n' && text[position - 1] != '\r')
        position--;
    return position;
}

size_t LineEndOf(std::string_view text, size_t position) {
    while (position < text.size() && text[position] != '\n' && text[position] != '\r')
        position++;
    return position;
}

/// The include line's keyword, when the line is one: include, -include, sinclude, !include.
bool IsIncludeLine(std::string_view line, size_t &filesStart) {
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        i++;
    static const char *const keywords[] = {"include", "-include", "sinclude", "!include"};
    for (const char *keyword : keywords) {
        const size_t length = std::strlen(keyword);
        // The blank after the keyword is required, so a target called "includes" or a bare
        // "include" at the line's end does not match.
        if (line.compare(i, length, keyword) == 0 && i + length < line.size() && IsBlank(line[i + length])) {
            filesStart = i + length;
            return true;
        }
    }
    return false;
}

MakeReference Make(MakeReference::Kind kind, std::string_view text, size_t start, size_t end) {
    MakeReference reference;
    reference.kind = kind;
    reference.name = std::string(text.substr(start, end - start));
    reference.start = int32_t(start);
    reference.end = int32_t(end);
    return reference;
}

}  // namespace

MakeReference MakeReferenceAt(std::string_view text, int32_t at) {
    if (at < 0 || size_t(at) >= text.size())
        return MakeReference();
    const size_t position = size_t(at);
    const size_t lineStart = LineStartOf(text, position);
    const size_t lineEnd = LineEndOf(text, position);
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);

    // The references open at the position: each "$(" or "${" whose close comes after it.
    struct Open {
        size_t nameStart;
        char close;
    };
    std::vector<Open> open;
    // In "$(call f,$(X))" with the position on X, both references are on the stack and the inner
    // one is on top. A close byte pops only the reference it matches, so a ")" inside "${...}"
    // changes nothing.
    for (size_t i = lineStart; i < position; i++) {
        const char c = text[i];
        if (c == '$' && i + 1 < lineEnd) {
            const char next = text[i + 1];
            if (next == '(' || next == '{') {
                open.push_back(Open{i + 2, next == '(' ? ')' : '}'});
                i++;
            } else if (next == '$') {
                // An escaped dollar: stepping over its second byte keeps "$$(X)" from opening a
                // reference.
                i++;
            } else if (i + 1 == position) {
                // $N: a one-byte name.
                const std::string_view name = text.substr(position, 1);
                return Make(IsAutomatic(name) ? MakeReference::Automatic : MakeReference::Variable, text,
                            position, position + 1);
            }
        } else if (!open.empty() && c == open.back().close) {
            open.pop_back();
        }
    }
    // The "(" of "$(" counts as the reference's name.
    if (!open.empty() && open.back().nameStart <= position + 1) {
        // The name runs to the first blank, ':' ',' or close.
        const size_t start = open.back().nameStart;
        size_t end = start;
        while (end < lineEnd && !std::strchr(" \t:,$)}", text[end]))
            end++;
        // Past the name, the position is in the arguments and falls through to the later cases: in
        // "$(call f,x)" the name is "call", and a position on f ends as the word "f". The second
        // condition covers the opening bracket, one byte before the name.
        if (position < end || position + 1 == start) {
            const std::string_view name = text.substr(start, end - start);
            if (name.empty())
                return MakeReference();
            return Make(IsAutomatic(name) ? MakeReference::Automatic : MakeReference::Variable, text, start,
                        end);
        }
    }
    // The "$" itself: the reference that it opens.
    if (text[position] == '$' && position + 1 < lineEnd && text[position + 1] != '$') {
        const bool braced = text[position + 1] == '(' || text[position + 1] == '{';
        // Asks again from the first byte of the name: on the "$" of "$(CC)" that is two bytes on,
        // giving CC, and on the "$" of "$@" one byte on. The position moves forward each time, so
        // the recursion ends.
        if (!braced || position + 2 < lineEnd)
            return MakeReferenceAt(text, at + (braced ? 2 : 1));
    }

    size_t filesStart = 0;
    // With a reference still open the position is in its arguments, so the file case is skipped.
    // On the "/" of "include $(DIR)/a.mk" nothing is open any more, and the whole "$(DIR)/a.mk" is
    // the file.
    if (open.empty() && IsIncludeLine(line, filesStart) && position >= lineStart + filesStart) {
        // A file name runs from blank to blank, references and all.
        if (IsBlank(text[position]))
            return MakeReference();
        size_t start = position;
        while (start > lineStart && !IsBlank(text[start - 1]))
            start--;
        size_t end = position;
        while (end < lineEnd && !IsBlank(text[end]))
            end++;
        return Make(MakeReference::Included, text, start, end);
    }
    if (EndsWord(text[position]))
        return MakeReference();
    size_t start = position;
    while (start > lineStart && !EndsWord(text[start - 1]))
        start--;
    // In "all: main.o" any position in the prerequisite gives "main.o" from 5 to 11; the end is
    // one past the last byte.
    size_t end = position;
    while (end < lineEnd && !EndsWord(text[end]))
        end++;
    return Make(MakeReference::Word, text, start, end);
}
