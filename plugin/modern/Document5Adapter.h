// Our lexers' view of a document served through the fifth-generation interface.
#pragma once

#include <cstdint>

#include "IDocument.h"
#include "ILexer5.h"

/// Serves the version-0 document interface over a host's fifth-generation document, for
/// the duration of one styling call. Built only over documents whose length fits the
/// 32-bit positions of the version-0 interface (see Fits), so every position our lexers
/// pass widens losslessly and every position the host answers narrows losslessly.
class Document5Adapter final : public IDocument {
public:
    explicit Document5Adapter(IDocument5 *host) : host(host) {}

    /// Whether a styling call of `length` bytes from `start` can be served: the document
    /// and the range both lie within the 32-bit positions. Calls that do not fit are
    /// refused whole rather than cut short.
    static bool Fits(IDocument5 *host, WideUnsignedPosition start, WidePosition length);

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

    IDocument5 *Host() const { return host; }
    void SetHost(IDocument5 *host_) { host = host_; }

private:
    IDocument5 *host;
};
