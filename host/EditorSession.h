// An emulation of the editor's styling loop over a MemoryDocument.
#pragma once

#include <cstdint>
#include <string>

#include "ILexer.h"
#include "MemoryDocument.h"

/// One Lex or Fold call that a session made.
struct StylingCall {
    bool fold;
    int32_t start;
    int32_t length;
};

/// Told about every styling call of a session right after the lexer returns, so that
/// checks can look at what the call did while the document's call log still holds it.
class PassObserver {
public:
    virtual void AfterCall(const StylingCall &call) = 0;

protected:
    ~PassObserver() = default;
};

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

    /// Marks the styles from `position` on as stale, as the editor does when an option
    /// changes (from 0) or a style is invalidated.
    void Invalidate(int32_t position) { document.InvalidateFrom(position); }

    /// Receives every later styling call; null stops the reports. Not owned.
    void SetObserver(PassObserver *observer_) { observer = observer_; }

    /// The position up to which styles are current.
    int32_t StyledUpTo() const { return document.StylingPosition(); }

    MemoryDocument &Document() { return document; }
    ILexer *Lexer() { return lexer; }

private:
    MemoryDocument document;
    ILexer *lexer;
    PassObserver *observer = nullptr;
};
