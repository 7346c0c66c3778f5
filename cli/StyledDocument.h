// A document styled by one of the lexers, the way the editor styles it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "EditorSession.h"
#include "ILexer.h"
#include "MemoryDocument.h"
#include "ProgressLine.h"

/// Holds a text with the styles and fold levels that a lexer wrote into it. The lexer is
/// driven only through its ILexer table, over an IDocument, as the editing component does.
class StyledDocument {
public:
    /// Takes ownership of `lexer` and styles `text`. With `chunk` 0 one Lex and one Fold
    /// call cover the whole document; otherwise the editor emulation pages through it
    /// in windows of `chunk` bytes.
    StyledDocument(ILexer *lexer, std::string text, int32_t chunk, ProgressLine &progress);
    ~StyledDocument();
    StyledDocument(const StyledDocument &) = delete;
    StyledDocument &operator=(const StyledDocument &) = delete;

    const MemoryDocument &Document() const;

private:
    class ReportingDocument;
    std::unique_ptr<ReportingDocument> whole;
    std::unique_ptr<EditorSession> session;
};
