/*
 * Runs a lexer over the stale part of a document through the wide interface. The window and the
 * styling position come from the inner document, so a different length reported by the wrapper
 * does not change the range. Line starts and styles are read through the wrapper, which is also
 * what the lexer receives.
 */
#include "EditorSession5.h"

#include <algorithm>

EditorSession5::EditorSession5(ILexer5 *lexer_, std::string text)
    : document(std::move(text)), lexer(lexer_) {}

EditorSession5::~EditorSession5() {
    if (lexer)
        lexer->Release();
}

bool EditorSession5::ShowWindow(int32_t position, int32_t length) {
    MemoryDocument &inner = document.Document();
    const int32_t documentLength = inner.Length();
    const int64_t windowEnd = std::clamp<int64_t>(int64_t(position) + length, 0, documentLength);
    const int32_t styledUpTo = inner.StylingPosition();
    if (styledUpTo >= windowEnd)
        return false;
    const WidePosition start = document.LineStart(document.LineFromPosition(styledUpTo));
    const int initStyle = start > 0 ? static_cast<unsigned char>(document.StyleAt(start - 1)) : 0;
    const WidePosition rangeLength = WidePosition(windowEnd) - start;
    lexer->Lex(WideUnsignedPosition(start), rangeLength, initStyle, &document);
    // Fold gets the values computed before Lex ran, so a styling position moved by Lex does not
    // shift its range.
    lexer->Fold(WideUnsignedPosition(start), rangeLength, initStyle, &document);
    return true;
}

void EditorSession5::StyleAll() {
    ShowWindow(0, document.Document().Length());
}

void EditorSession5::PageThrough(int32_t windowLength) {
    const int32_t documentLength = document.Document().Length();
    for (int32_t position = 0; position < documentLength; position += windowLength)
        ShowWindow(position, windowLength);
}
