// An in-memory document that serves the fifth-generation document interface.
#pragma once

#include <cstdint>
#include <string>

#include "ILexer5.h"
#include "MemoryDocument.h"

/// Serves IDocument5 over a MemoryDocument, the way current releases of the editing
/// component do: pointer-sized positions, no styling mask. Positions that do not fit
/// the 32-bit document are counted and answered as outside it. A test can make the
/// document report a length other than its own, to stand for documents too large to
/// build in memory.
class MemoryDocument5 : public IDocument5 {
public:
    explicit MemoryDocument5(std::string text = std::string()) : document(std::move(text)) {}
    virtual ~MemoryDocument5() = default;

    int TW_METHOD Version() const override;
    void TW_METHOD SetErrorStatus(int status) override;
    WidePosition TW_METHOD Length() const override;
    void TW_METHOD GetCharRange(char *buffer, WidePosition position, WidePosition length) const override;
    char TW_METHOD StyleAt(WidePosition position) const override;
    WidePosition TW_METHOD LineFromPosition(WidePosition position) const override;
    WidePosition TW_METHOD LineStart(WidePosition line) const override;
    int TW_METHOD GetLevel(WidePosition line) const override;
    int TW_METHOD SetLevel(WidePosition line, int level) override;
    int TW_METHOD GetLineState(WidePosition line) const override;
    int TW_METHOD SetLineState(WidePosition line, int state) override;
    void TW_METHOD StartStyling(WidePosition position) override;
    bool TW_METHOD SetStyleFor(WidePosition length, char style) override;
    bool TW_METHOD SetStyles(WidePosition length, const char *styles) override;
    void TW_METHOD DecorationSetCurrentIndicator(int indicator) override;
    void TW_METHOD DecorationFillRange(WidePosition position, int value, WidePosition fillLength) override;
    void TW_METHOD ChangeLexerState(WidePosition start, WidePosition end) override;
    int TW_METHOD CodePage() const override;
    bool TW_METHOD IsDBCSLeadByte(char ch) const override;
    const char *TW_METHOD BufferPointer() override;
    int TW_METHOD GetLineIndentation(WidePosition line) override;
    WidePosition TW_METHOD LineEnd(WidePosition line) const override;
    WidePosition TW_METHOD GetRelativePosition(WidePosition position,
                                               WidePosition characterOffset) const override;
    int TW_METHOD GetCharacterAndWidth(WidePosition position, WidePosition *width) const override;

    /// Makes Length answer `length` from now on; the text stays as it is.
    void ReportLength(WidePosition length) { reportedLength = length; }

    /// The document underneath: text, styles, levels, call log and counters.
    MemoryDocument &Document() { return document; }
    const MemoryDocument &Document() const { return document; }

    /// Calls whose position, length or line did not fit 32 bits.
    mutable int32_t widePositionCalls = 0;

private:
    /// Whether `value` fits the 32-bit document; counts it when it does not.
    bool Fits(WidePosition value) const;

    MemoryDocument document;
    WidePosition reportedLength = -1;  // -1: the text's own length
};
