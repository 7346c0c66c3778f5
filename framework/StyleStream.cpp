#include "StyleStream.h"

#include <cstring>

#include "IDocument.h"

namespace {

constexpr int levelBase = 0x400;

/// A read-only document over a text that passes its styles straight on and keeps no levels.
class StreamingDocument : public IDocument {
public:
    StreamingDocument(std::string_view text_, StyleSink &sink_)
        : text(text_), length(int32_t(text_.size())), sink(sink_) {}
    virtual ~StreamingDocument() = default;

    int TW_METHOD Version() const override { return 0; }
    void TW_METHOD SetErrorStatus(int) override {}
    int TW_METHOD Length() const override { return length; }
    void TW_METHOD GetCharRange(char *buffer, int position, int count) const override {
        if (position < 0 || count <= 0 || position >= length)
            return;
        if (count > length - position)
            count = length - position;
        std::memcpy(buffer, text.data() + position, size_t(count));
    }
    char TW_METHOD StyleAt(int) const override { return 0; }
    int TW_METHOD LineFromPosition(int position) const override {
        // Passes ask for few lines, mostly at their start: count from the last answer.
        if (position < 0)
            position = 0;
        if (position > length)
            position = length;
        if (position < lastPosition) {
            lastPosition = 0;
            lastLine = 0;
        }
        for (int32_t i = lastPosition; i < position; i++) {
            const char ch = text[size_t(i)];
            if (ch == '\n' || (ch == '\r' && !(i + 1 < length && text[size_t(i) + 1] == '\n')))
                lastLine++;
        }
        lastPosition = position;
        return lastLine;
    }
    int TW_METHOD LineStart(int line) const override {
        int32_t current = 0;
        for (int32_t i = 0; i < length && current < line; i++) {
            const char ch = text[size_t(i)];
            if (ch == '\n' || (ch == '\r' && !(i + 1 < length && text[size_t(i) + 1] == '\n'))) {
                if (++current == line)
                    return i + 1;
            }
        }
        return line <= 0 ? 0 : length;
    }
    int TW_METHOD GetLevel(int) const override { return levelBase; }
    int TW_METHOD SetLevel(int, int) override { return levelBase; }
    int TW_METHOD GetLineState(int) const override { return 0; }
    int TW_METHOD SetLineState(int, int) override { return 0; }
    void TW_METHOD StartStyling(int position, char) override { stylingPosition = position; }
    bool TW_METHOD SetStyleFor(int count, char style) override {
        char run[256];
        std::memset(run, static_cast<unsigned char>(style), sizeof run);
        while (count > 0) {
            const int32_t piece = count < int(sizeof run) ? count : int(sizeof run);
            if (!SetStyles(piece, run))
                return false;
            count -= piece;
        }
        return true;
    }
    bool TW_METHOD SetStyles(int count, const char *styles) override {
        if (count <= 0 || stylingPosition < 0 || stylingPosition >= length)
            return true;
        if (count > length - stylingPosition)
            count = length - stylingPosition;
        sink.Styled(stylingPosition, styles, count);
        stylingPosition += count;
        return true;
    }
    void TW_METHOD DecorationSetCurrentIndicator(int) override {}
    void TW_METHOD DecorationFillRange(int, int, int) override {}
    void TW_METHOD ChangeLexerState(int, int) override {}
    int TW_METHOD CodePage() const override { return 0; }
    bool TW_METHOD IsDBCSLeadByte(char) const override { return false; }
    const char *TW_METHOD BufferPointer() override { return text.data(); }
    int TW_METHOD GetLineIndentation(int) override { return 0; }

private:
    std::string_view text;
    int32_t length;
    StyleSink &sink;
    int32_t stylingPosition = 0;
    mutable int32_t lastPosition = 0;
    mutable int32_t lastLine = 0;
};

}  // namespace

void StreamStyles(ILexer &lexer, std::string_view text, StyleSink &sink) {
    if (text.size() > size_t(INT32_MAX))
        return;
    StreamingDocument document(text, sink);
    lexer.Lex(0, int(text.size()), 0, &document);
    lexer.Fold(0, int(text.size()), 0, &document);
}
