/*
 * Styles a text entirely within the constructor, either by one Lex and one Fold call or by paging
 * an EditorSession through it. Afterwards exactly one of `whole` and `session` is set, and
 * Document() returns the document of that one.
 */
#include "StyledDocument.h"

#include <algorithm>

/// A MemoryDocument that tells the progress line how far the lexer has read.
class StyledDocument::ReportingDocument : public MemoryDocument {
public:
    ReportingDocument(std::string text, ProgressLine &progress)
        : MemoryDocument(std::move(text)), progress(progress) {}

    void TW_METHOD GetCharRange(char *buffer, int position, int length) const override {
        MemoryDocument::GetCharRange(buffer, position, length);
        // The lexer may step back to restart; progress is the furthest point read.
        if (position > furthest) {
            furthest = position;
            progress.Update(furthest);
        }
    }

private:
    ProgressLine &progress;
    mutable int32_t furthest = 0;
};

StyledDocument::StyledDocument(ILexer *lexer, std::string text, int32_t chunk, ProgressLine &progress) {
    // Taken before the text is moved away below.
    const int32_t length = int32_t(text.size());
    if (chunk <= 0) {
        whole = std::make_unique<ReportingDocument>(std::move(text), progress);
        lexer->Lex(0, length, 0, whole.get());
        lexer->Fold(0, length, 0, whole.get());
        lexer->Release();
        return;
    }
    session = std::make_unique<EditorSession>(lexer, std::move(text));
    // The 64-bit position keeps position + chunk from overflowing int32_t near the end of a very
    // long text.
    for (int64_t position = 0; position < length; position += chunk) {
        session->ShowWindow(int32_t(position), chunk);
        progress.Update(std::min<int64_t>(position + chunk, length));
    }
}

// Defaulted here, where ReportingDocument is complete, as unique_ptr needs to delete it.
StyledDocument::~StyledDocument() = default;

const MemoryDocument &StyledDocument::Document() const {
    if (whole)
        return *whole;
    return session->Document();
}
