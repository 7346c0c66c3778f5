// Where the lines of a styled document begin and where their text ends.
#pragma once

#include <cstdint>

#include "MemoryDocument.h"

/// One line of a document: [start, textEnd) is its text, [textEnd, end) its line end
/// (LF, CR or CR LF; empty on the last line).
struct LineSpan {
    int32_t start;
    int32_t textEnd;
    int32_t end;
};

/// The span of line `line` of `document`, split the way the document splits lines.
inline LineSpan LineAt(const MemoryDocument &document, int32_t line) {
    const int32_t start = document.LineStart(line);
    const int32_t end = line + 1 < document.LineCount() ? document.LineStart(line + 1) : document.Length();
    const char *text = document.Text().data();
    int32_t textEnd = end;
    if (textEnd > start && text[textEnd - 1] == '\n')
        textEnd--;
    if (textEnd > start && text[textEnd - 1] == '\r')
        textEnd--;
    return LineSpan{start, textEnd, end};
}

/// How many lines a reader sees: a final empty line after the last line end is not one.
inline int32_t VisibleLineCount(const MemoryDocument &document) {
    const int32_t count = document.LineCount();
    if (count > 1 && document.LineStart(count - 1) == document.Length())
        return count - 1;
    return count;
}
