/*
 * Serves the wide document interface by narrowing positions, lengths and lines to int and
 * forwarding them to an inner MemoryDocument. Each value passes through Fits before a cast, and
 * one that does not fit is counted and answered here without reaching the inner document.
 * Misplaced writes and unexpected calls are counted in the inner document's own counters, so the
 * same checks work for both interfaces. The last three methods have no narrow counterpart and are
 * worked out here from the inner text and line index.
 */
#include "MemoryDocument5.h"

bool MemoryDocument5::Fits(WidePosition value) const {
    if (value >= WidePosition(INT32_MIN) && value <= WidePosition(INT32_MAX))
        return true;
    // Callers that test two values stop at the first failure, so such a call adds one to the
    // count, not two.
    widePositionCalls++;
    return false;
}

int TW_METHOD MemoryDocument5::Version() const {
    return 2;
}

void TW_METHOD MemoryDocument5::SetErrorStatus(int status) {
    document.SetErrorStatus(status);
}

WidePosition TW_METHOD MemoryDocument5::Length() const {
    // A reported length of zero or more replaces the real one in this answer only; the range
    // checks elsewhere still use the inner document's length.
    return reportedLength >= 0 ? reportedLength : WidePosition(document.Length());
}

void TW_METHOD MemoryDocument5::GetCharRange(char *buffer, WidePosition position, WidePosition length) const {
    if (Fits(position) && Fits(length))
        document.GetCharRange(buffer, int(position), int(length));
}

char TW_METHOD MemoryDocument5::StyleAt(WidePosition position) const {
    return Fits(position) ? document.StyleAt(int(position)) : 0;
}

WidePosition TW_METHOD MemoryDocument5::LineFromPosition(WidePosition position) const {
    // A position too large for int gets the last line, the same answer the inner document gives
    // for any position past its end.
    return Fits(position) ? document.LineFromPosition(int(position)) : document.LineCount() - 1;
}

WidePosition TW_METHOD MemoryDocument5::LineStart(WidePosition line) const {
    return Fits(line) ? document.LineStart(int(line)) : document.Length();
}

int TW_METHOD MemoryDocument5::GetLevel(WidePosition line) const {
    return Fits(line) ? document.GetLevel(int(line)) : MemoryDocument::levelBase;
}

int TW_METHOD MemoryDocument5::SetLevel(WidePosition line, int level) {
    if (!Fits(line)) {
        // The failed write shows up in both counters: Fits has already counted the wide value, and
        // this counts the write the inner document never saw. The result matches its answer for a
        // line out of range.
        document.outOfRangeWrites++;
        return MemoryDocument::levelBase;
    }
    return document.SetLevel(int(line), level);
}

int TW_METHOD MemoryDocument5::GetLineState(WidePosition line) const {
    return Fits(line) ? document.GetLineState(int(line)) : 0;
}

int TW_METHOD MemoryDocument5::SetLineState(WidePosition line, int state) {
    return Fits(line) ? document.SetLineState(int(line), state) : 0;
}

void TW_METHOD MemoryDocument5::StartStyling(WidePosition position) {
    if (Fits(position))
        document.StartStyling(int(position), char(0xff));
    else
        document.outOfRangeWrites++;
}

bool TW_METHOD MemoryDocument5::SetStyleFor(WidePosition length, char style) {
    if (!Fits(length)) {
        document.outOfRangeWrites++;
        return false;
    }
    return document.SetStyleFor(int(length), style);
}

bool TW_METHOD MemoryDocument5::SetStyles(WidePosition length, const char *styles) {
    if (!Fits(length)) {
        document.outOfRangeWrites++;
        return false;
    }
    return document.SetStyles(int(length), styles);
}

void TW_METHOD MemoryDocument5::DecorationSetCurrentIndicator(int indicator) {
    document.DecorationSetCurrentIndicator(indicator);
}

void TW_METHOD MemoryDocument5::DecorationFillRange(WidePosition position, int value,
                                                    WidePosition fillLength) {
    if (Fits(position) && Fits(fillLength))
        document.DecorationFillRange(int(position), value, int(fillLength));
}

void TW_METHOD MemoryDocument5::ChangeLexerState(WidePosition start, WidePosition end) {
    if (Fits(start) && Fits(end))
        document.ChangeLexerState(int(start), int(end));
}

int TW_METHOD MemoryDocument5::CodePage() const {
    return document.CodePage();
}

bool TW_METHOD MemoryDocument5::IsDBCSLeadByte(char ch) const {
    return document.IsDBCSLeadByte(ch);
}

const char *TW_METHOD MemoryDocument5::BufferPointer() {
    return document.BufferPointer();
}

int TW_METHOD MemoryDocument5::GetLineIndentation(WidePosition line) {
    return Fits(line) ? document.GetLineIndentation(int(line)) : 0;
}

WidePosition TW_METHOD MemoryDocument5::LineEnd(WidePosition line) const {
    // The call counts as unexpected even though it gets a full answer.
    document.unexpectedCalls++;
    if (!Fits(line) || line < 0 || line >= document.LineCount())
        return document.Length();
    // The end of a line is where its line end begins.
    WidePosition end = document.LineStart(int(line) + 1);
    const std::string &text = document.Text();
    if (line + 1 < document.LineCount()) {
        if (end > 0 && text[size_t(end - 1)] == '\n')
            end--;
        if (end > 0 && text[size_t(end - 1)] == '\r')
            end--;
    }
    return end;
}

WidePosition TW_METHOD MemoryDocument5::GetRelativePosition(WidePosition position,
                                                            WidePosition characterOffset) const {
    // One byte per character: the document has no multi-byte code page.
    document.unexpectedCalls++;
    const WidePosition target = position + characterOffset;
    // The end of the text is a valid target: in 10 bytes, an offset of 2 from 8 gives 10, while an
    // offset of 3 gives -1.
    return target >= 0 && target <= WidePosition(document.Length()) ? target : -1;
}

int TW_METHOD MemoryDocument5::GetCharacterAndWidth(WidePosition position, WidePosition *width) const {
    document.unexpectedCalls++;
    // The width is 1 even for a position outside the text, where the character is 0.
    if (width)
        *width = 1;
    if (position < 0 || position >= WidePosition(document.Length()))
        return 0;
    // The cast keeps bytes above 127 positive, so 0xE9 is returned as 233.
    return static_cast<unsigned char>(document.Text()[size_t(position)]);
}
