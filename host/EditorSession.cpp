/*
 * Keeps a document's styles current up to the end of a shown window by running the lexer over the
 * stale part. Edits go straight to the document, which pulls its styling position back; ShowWindow
 * restarts from that position, and StyleAll and PageThrough both work through it.
 */
#include "EditorSession.h"

#include <algorithm>

EditorSession::EditorSession(ILexer *lexer_, std::string text) : document(std::move(text)), lexer(lexer_) {}

EditorSession::~EditorSession() {
    if (lexer)
        lexer->Release();
}

void EditorSession::Insert(int32_t position, const std::string &bytes) {
    document.Insert(position, bytes);
}

void EditorSession::Delete(int32_t position, int32_t length) {
    document.Delete(position, length);
}

bool EditorSession::ShowWindow(int32_t position, int32_t length) {
    const int32_t documentLength = document.Length();
    const int64_t windowEnd = std::clamp<int64_t>(int64_t(position) + length, 0, documentLength);
    const int32_t styledUpTo = document.StylingPosition();
    if (styledUpTo >= windowEnd)
        return false;
    // With "ab\ncd\n" styled up to 4, start is 3, the range is 3 bytes long and initStyle is the
    // style of the line feed at 2.
    const int32_t start = document.LineStart(document.LineFromPosition(styledUpTo));
    const int32_t initStyle = start > 0 ? static_cast<unsigned char>(document.StyleAt(start - 1)) : 0;
    const int32_t rangeLength = int32_t(windowEnd - start);
    lexer->Lex(unsigned(start), rangeLength, initStyle, &document);
    if (observer)
        observer->AfterCall(StylingCall{false, start, rangeLength});
    lexer->Fold(unsigned(start), rangeLength, initStyle, &document);
    if (observer)
        observer->AfterCall(StylingCall{true, start, rangeLength});
    return true;
}

void EditorSession::StyleAll() {
    ShowWindow(0, document.Length());
}

void EditorSession::PageThrough(int32_t windowLength) {
    const int32_t documentLength = document.Length();
    // The window length is the step, so it has to be positive.
    for (int32_t position = 0; position < documentLength; position += windowLength)
        ShowWindow(position, windowLength);
}
