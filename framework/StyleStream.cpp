#include "StyleStream.h"

#include <algorithm>
#include <cstring>

#include "IDocument.h"

namespace {

constexpr int levelBase = 0x400;

/// A read-only document over a text that passes its styles straight on to a sink. Lines are
/// found by their starts, found when a lexer first asks for a line; fold levels are kept
/// once a lexer writes one. A lexer that does not fold may need neither. Everything else is
/// answered as the editing component answers it for a plain document.
class StreamingDocument : public IDocument {
public:
    /// `lineStarts` are the text's, or null to find them when needed.
    StreamingDocument(std::string_view text_, const std::vector<int32_t> *lineStarts_, StyleSink &sink_)
        : text(text_), length(int32_t(text_.size())), given(lineStarts_), sink(sink_) {}
    virtual ~StreamingDocument() = default;

    int TW_METHOD Version() const override { return 0; }
    void TW_METHOD SetErrorStatus(int) override {}
    int TW_METHOD Length() const override { return length; }
    void TW_METHOD GetCharRange(char *buffer, int position, int count) const override {
        if (count <= 0)
            return;
        const int64_t begin = std::max<int64_t>(position, 0);
        const int64_t end = std::min<int64_t>(int64_t(position) + count, length);
        if (begin < end)
            std::memcpy(buffer + (begin - position), text.data() + begin, size_t(end - begin));
    }
    char TW_METHOD StyleAt(int position) const override {
        return position >= 0 && position < length ? sink.StyleAt(position) : 0;
    }
    int TW_METHOD LineFromPosition(int position) const override {
        if (position <= 0)
            return 0;
        const std::vector<int32_t> &starts = LineStarts();
        const auto after = std::upper_bound(starts.begin(), starts.end(), position);
        return int32_t(after - starts.begin()) - 1;
    }
    int TW_METHOD LineStart(int line) const override {
        if (line <= 0)
            return 0;
        const std::vector<int32_t> &starts = LineStarts();
        return line < int32_t(starts.size()) ? starts[size_t(line)] : length;
    }
    int TW_METHOD GetLevel(int line) const override {
        return line >= 0 && size_t(line) < levels.size() ? levels[size_t(line)] : levelBase;
    }
    int TW_METHOD SetLevel(int line, int level) override {
        if (size_t(line) >= levels.size() && !KeepLevels(line))  // a negative line too
            return levelBase;
        const int previous = levels[size_t(line)];
        levels[size_t(line)] = level;
        return previous;
    }
    int TW_METHOD GetLineState(int) const override { return 0; }
    int TW_METHOD SetLineState(int, int) override { return 0; }
    void TW_METHOD StartStyling(int position, char) override {
        stylingPosition = std::clamp<int32_t>(position, 0, length);
    }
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
        if (count <= 0 || stylingPosition >= length)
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
    /// Whether `line`, which the levels kept so far do not hold, is a line of the text; the
    /// levels are kept from the first write on. Out of line: a folding lexer writes a level
    /// for every line, and this is needed once.
    [[gnu::noinline]] bool KeepLevels(int line) {
        if (line < 0 || !levels.empty())
            return false;
        levels.assign(LineStarts().size(), levelBase);
        return size_t(line) < levels.size();
    }

    const std::vector<int32_t> &LineStarts() const {
        if (!given) {
            found = LineStartsOf(text);
            given = &found;
        }
        return *given;
    }

    std::string_view text;
    int32_t length;
    mutable const std::vector<int32_t> *given;
    mutable std::vector<int32_t> found;
    StyleSink &sink;
    std::vector<int> levels;  // empty until a lexer writes one
    int32_t stylingPosition = 0;
};

void Stream(ILexer &lexer, std::string_view text, const std::vector<int32_t> *lineStarts, StyleSink &sink) {
    if (text.size() > size_t(INT32_MAX))
        return;
    StreamingDocument document(text, lineStarts, sink);
    lexer.Lex(0, int(text.size()), 0, &document);
    lexer.Fold(0, int(text.size()), 0, &document);
}

}  // namespace

std::vector<int32_t> LineStartsOf(std::string_view text) {
    std::vector<int32_t> lineStarts{0};
    const char *begin = text.data();
    const char *end = begin + text.size();
    if (!std::memchr(begin, '\r', text.size())) {
        // The usual text has line feeds only: found a line at a time.
        for (const char *at = begin;
             (at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at))));)
            lineStarts.push_back(int32_t(++at - begin));
    } else {
        for (size_t i = 0; i < text.size(); i++) {
            const char c = text[i];
            if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
                lineStarts.push_back(int32_t(i + 1));
        }
    }
    return lineStarts;
}

void StreamStyles(ILexer &lexer, std::string_view text, const std::vector<int32_t> &lineStarts,
                  StyleSink &sink) {
    Stream(lexer, text, &lineStarts, sink);
}

void StreamStyles(ILexer &lexer, std::string_view text, StyleSink &sink) {
    Stream(lexer, text, nullptr, sink);
}
