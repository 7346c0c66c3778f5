// An emulation of the editor's styling loop over a MemoryDocument.
#pragma once

#include <cstdint>
#include <string>

#include "ILexer.h"
#include "MemoryDocument.h"

/// Owns a document and a lexer and drives the lexer the way the editing component
/// does: edits move the styled-up-to position back to the start of the edited line,
/// and showing a window styles from the start of the line of that position to the end
/// of the window, with one Lex and one Fold call.
class EditorSession {
public:
    /// Takes ownership of `lexer` (ended with Release).
    EditorSession(ILexer *lexer, std::string text = std::string());
    ~EditorSession();
    EditorSession(const EditorSession &) = delete;
    EditorSession &operator=(const EditorSession &) = delete;

    void Insert(int32_t position, const std::string &bytes);
    void Delete(int32_t position, int32_t length);

    /// Makes the window [position, position + length) current: styles up to its end
    /// if the styles there are stale. Returns whether a styling call was made.
    bool ShowWindow(int32_t position, int32_t length);
    /// Styles everything that is stale, in one call.
    void StyleAll();
    /// Pages through the whole document top to bottom in windows of `windowLength` bytes.
    void PageThrough(int32_t windowLength);

    /// The position up to which styles are current.
    int32_t StyledUpTo() const { return document.StylingPosition(); }

    MemoryDocument &Document() { return document; }
    ILexer *Lexer() { return lexer; }

private:
    MemoryDocument document;
    ILexer *lexer;
};
