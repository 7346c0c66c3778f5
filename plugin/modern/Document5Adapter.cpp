/*
 * Lets a lexer written for 32-bit positions work on a host document with wider ones. A call must
 * pass Fits before an adapter is used for it, because the forwarding methods check no ranges
 * themselves. Arguments widen on their way to the host, while document lengths, positions and line
 * numbers coming back go through Narrow. The adapter holds nothing but the host pointer, so the
 * host must stay alive while a lexer uses it.
 */
#include "Document5Adapter.h"

namespace {

// Unsigned 64-bit, so that the sum in Fits is formed in 64 bits whatever the width of the host's
// position types.
constexpr uint64_t positionLimit = uint64_t(INT32_MAX);

// Answers of the host that are positions or lines inside a document that Fits.
int32_t Narrow(WidePosition value) {
    // Clamping keeps the cast in range: 2147483648 becomes 2147483647 instead of a negative
    // position.
    if (value > WidePosition(INT32_MAX))
        return INT32_MAX;
    if (value < WidePosition(INT32_MIN))
        return INT32_MIN;
    return int32_t(value);
}

}  // namespace

bool Document5Adapter::Fits(IDocument5 *host, WideUnsignedPosition start, WidePosition length) {
    // Tested first because the next step already calls the host.
    if (!host)
        return false;
    const WidePosition documentLength = host->Length();
    if (documentLength < 0 || uint64_t(documentLength) > positionLimit)
        return false;
    // Bounding the start by itself also keeps the later sum from wrapping. With start 2147483600,
    // a length of 47 reaches exactly 2147483647 and passes, while 48 is refused.
    if (uint64_t(start) > positionLimit)
        return false;
    if (length < WidePosition(INT32_MIN))
        return false;
    // A negative length asks for nothing; the lexer treats it as 0.
    if (length > 0 && uint64_t(start) + uint64_t(length) > positionLimit)
        return false;
    return true;
}

int TW_METHOD Document5Adapter::Version() const {
    return 0;
}

void TW_METHOD Document5Adapter::SetErrorStatus(int status) {
    host->SetErrorStatus(status);
}

int TW_METHOD Document5Adapter::Length() const {
    return Narrow(host->Length());
}

void TW_METHOD Document5Adapter::GetCharRange(char *buffer, int position, int length) const {
    host->GetCharRange(buffer, position, length);
}

char TW_METHOD Document5Adapter::StyleAt(int position) const {
    return host->StyleAt(position);
}

int TW_METHOD Document5Adapter::LineFromPosition(int position) const {
    return Narrow(host->LineFromPosition(position));
}

int TW_METHOD Document5Adapter::LineStart(int line) const {
    return Narrow(host->LineStart(line));
}

// Levels are values rather than positions or lines, so they skip Narrow, as line states do.
int TW_METHOD Document5Adapter::GetLevel(int line) const {
    return host->GetLevel(line);
}

int TW_METHOD Document5Adapter::SetLevel(int line, int level) {
    return host->SetLevel(line, level);
}

int TW_METHOD Document5Adapter::GetLineState(int line) const {
    return host->GetLineState(line);
}

int TW_METHOD Document5Adapter::SetLineState(int line, int state) {
    return host->SetLineState(line, state);
}

void TW_METHOD Document5Adapter::StartStyling(int position, char) {
    // The newer interface has no mask: every style byte is written whole.
    host->StartStyling(position);
}

bool TW_METHOD Document5Adapter::SetStyleFor(int length, char style) {
    return host->SetStyleFor(length, style);
}

bool TW_METHOD Document5Adapter::SetStyles(int length, const char *styles) {
    return host->SetStyles(length, styles);
}

void TW_METHOD Document5Adapter::DecorationSetCurrentIndicator(int indicator) {
    host->DecorationSetCurrentIndicator(indicator);
}

void TW_METHOD Document5Adapter::DecorationFillRange(int position, int value, int fillLength) {
    host->DecorationFillRange(position, value, fillLength);
}

void TW_METHOD Document5Adapter::ChangeLexerState(int start, int end) {
    host->ChangeLexerState(start, end);
}

int TW_METHOD Document5Adapter::CodePage() const {
    return host->CodePage();
}

bool TW_METHOD Document5Adapter::IsDBCSLeadByte(char ch) const {
    return host->IsDBCSLeadByte(ch);
}

const char *TW_METHOD Document5Adapter::BufferPointer() {
    return host->BufferPointer();
}

int TW_METHOD Document5Adapter::GetLineIndentation(int line) {
    return host->GetLineIndentation(line);
}
