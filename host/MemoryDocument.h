// An in-memory document that serves the editing component's document interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GapBuffer.h"
#include "IDocument.h"

/// One call that a lexer made on the document, as recorded by the call log.
struct DocumentCall {
    enum Kind { GetCharRange, StartStyling, SetStyleFor, SetStyles, SetLevel, GetLevel, LineFromPosition };
    Kind kind;
    int32_t first;   // position, length or line
    int32_t second;  // length, style or level; 0 where the call has none
    bool operator==(const DocumentCall &other) const {
        return kind == other.kind && first == other.first && second == other.second;
    }
};

/// A byte buffer with a style byte per position, a fold level per line (0x400 after
/// SetText; a line split off by an insertion starts with the level of the line it came
/// from) and a line index, serving every IDocument slot the way the editing
/// component does. As in the editor, the text and the styles have a gap at the last edit
/// and the line index moves the lines after it lazily, so that an edit costs about what
/// it changes. It can log the calls a pass makes, and counts writes that fall
/// outside the document so that checks can tell a lexer overstepped.
class MemoryDocument : public IDocument {
public:
    static constexpr int32_t levelBase = 0x400;

    explicit MemoryDocument(std::string text = std::string());
    virtual ~MemoryDocument() = default;

    int TW_METHOD Version() const override;
    void TW_METHOD SetErrorStatus(int status) override;
    int TW_METHOD Length() const override;
    void TW_METHOD GetCharRange(char *buffer, int position, int length) const override;
    char TW_METHOD StyleAt(int position) const override;
    int TW_METHOD LineFromPosition(int position) const override;
    int TW_METHOD LineStart(int line) const override;
    int TW_METHOD GetLevel(int line) const override;
    int TW_METHOD SetLevel(int line, int level) override;
    int TW_METHOD GetLineState(int line) const override;
    int TW_METHOD SetLineState(int line, int state) override;
    void TW_METHOD StartStyling(int position, char mask) override;
    bool TW_METHOD SetStyleFor(int length, char style) override;
    bool TW_METHOD SetStyles(int length, const char *styles) override;
    void TW_METHOD DecorationSetCurrentIndicator(int indicator) override;
    void TW_METHOD DecorationFillRange(int position, int value, int fillLength) override;
    void TW_METHOD ChangeLexerState(int start, int end) override;
    int TW_METHOD CodePage() const override;
    bool TW_METHOD IsDBCSLeadByte(char ch) const override;
    const char *TW_METHOD BufferPointer() override;
    int TW_METHOD GetLineIndentation(int line) override;

    /// Replaces the whole text; styles become 0 and levels 0x400.
    void SetText(std::string text);
    /// Inserts bytes; new positions take style 0 and new lines the level of the line
    /// they were split from.
    void Insert(int32_t position, const std::string &bytes);
    /// Deletes bytes; each deleted line end drops the level of the line after it.
    void Delete(int32_t position, int32_t length);

    /// Moves the styling position back to `position` if it lies beyond it.
    void InvalidateFrom(int32_t position) {
        if (stylingPosition > position)
            stylingPosition = position < 0 ? 0 : position;
    }

    /// The text and the styles without their gaps, valid until the next edit.
    const std::string &Text() const { return text.Contiguous(); }
    const std::vector<char> &Styles() const { return styles.Contiguous(); }
    const std::vector<int32_t> &Levels() const { return levels; }
    int32_t LineCount() const { return int32_t(lineStarts.size()); }
    /// The styling position: where the next styles would land.
    int32_t StylingPosition() const { return stylingPosition; }

    /// Call log: off until enabled; reads of text and levels are logged too.
    void EnableLog(bool enabled) { logging = enabled; }
    mutable std::vector<DocumentCall> log;
    void ClearLog() { log.clear(); }

    /// Styles or levels written outside the document, and version-0 slots the lexers
    /// must never call.
    int32_t outOfRangeWrites = 0;
    mutable int32_t unexpectedCalls = 0;

private:
    void Record(DocumentCall::Kind kind, int32_t first, int32_t second) const {
        if (logging)
            log.push_back(DocumentCall{kind, first, second});
    }
    void RebuildLines();
    /// Whether replacing [position, end) by `count` bytes at `bytes`, one of the two
    /// empty, leaves every line as it is but for the starts of the lines after it.
    bool KeepsLines(int32_t position, int32_t end, const char *bytes, size_t count) const;
    /// Moves the starts of the lines after `line` by `delta`, lazily.
    void ShiftLines(int32_t line, int32_t delta);
    /// The start of `line`, from 0 to the last line.
    int32_t StartOf(size_t line) const {
        return lineStarts[line] + (int64_t(line) > int64_t(stepLine) ? stepDelta : 0);
    }

    // Closing a gap changes no byte: const readers may do it.
    mutable GapBuffer<std::string> text;
    mutable GapBuffer<std::vector<char>> styles;
    std::vector<int32_t> levels;
    // The line index: the start of every line after `stepLine` is its entry plus
    // `stepDelta`, which an edit without line ends changes instead of every entry after it.
    std::vector<int32_t> lineStarts;
    int32_t stepLine = 0;
    int32_t stepDelta = 0;
    int32_t stylingPosition = 0;
    bool logging = false;
};
