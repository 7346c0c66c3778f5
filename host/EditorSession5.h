// An emulation of the styling loop of current editor releases over a MemoryDocument5.
#pragma once

#include <cstdint>
#include <string>

#include "ILexer5.h"
#include "MemoryDocument5.h"

/// Owns a document and a lexer of the fifth interface and drives them exactly as
/// EditorSession drives a version-0 lexer, so that the two can be compared call for call.
class EditorSession5 {
public:
    /// Takes ownership of `lexer` (ended with Release).
    EditorSession5(ILexer5 *lexer, std::string text = std::string());
    ~EditorSession5();
    EditorSession5(const EditorSession5 &) = delete;
    EditorSession5 &operator=(const EditorSession5 &) = delete;

    void Insert(int32_t position, const std::string &bytes) { document.Document().Insert(position, bytes); }
    void Delete(int32_t position, int32_t length) { document.Document().Delete(position, length); }

    /// Styles up to the end of the window [position, position + length) if it is stale.
    bool ShowWindow(int32_t position, int32_t length);
    void StyleAll();
    void PageThrough(int32_t windowLength);

    MemoryDocument5 &Document5() { return document; }
    MemoryDocument &Document() { return document.Document(); }
    ILexer5 *Lexer() { return lexer; }

private:
    MemoryDocument5 document;
    ILexer5 *lexer;
};
