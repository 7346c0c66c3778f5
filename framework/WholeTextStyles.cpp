#include "WholeTextStyles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "IDocument.h"

namespace {

/// A read-only document over a text that keeps what a lexer writes: a style per byte and
/// a fold level per line (lexers read levels back). Everything else is answered as the
/// editing component answers it for a plain document.
class TextDocument : public IDocument {
public:
    static constexpr int levelBase = 0x400;

    explicit TextDocument(std::string_view text) : text(text), styles(text.size(), 0) {
        lineStarts.push_back(0);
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
        levels.assign(lineStarts.size(), levelBase);
    }
    virtual ~TextDocument() = default;

    WholeTextStyles Take() { return WholeTextStyles{std::move(styles), std::move(lineStarts)}; }

    int TW_METHOD Version() const override { return 0; }
    void TW_METHOD SetErrorStatus(int) override {}
    int TW_METHOD Length() const override { return int32_t(text.size()); }
    void TW_METHOD GetCharRange(char *buffer, int position, int length) const override {
        if (length <= 0)
            return;
        const int64_t begin = std::max<int64_t>(position, 0);
        const int64_t end = std::min<int64_t>(int64_t(position) + length, int64_t(text.size()));
        if (begin < end)
            std::memcpy(buffer + (begin - position), text.data() + begin, size_t(end - begin));
    }
    char TW_METHOD StyleAt(int position) const override {
        return position >= 0 && size_t(position) < styles.size() ? styles[size_t(position)] : 0;
    }
    int TW_METHOD LineFromPosition(int position) const override {
        if (position <= 0)
            return 0;
        const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
        return int32_t(after - lineStarts.begin()) - 1;
    }
    int TW_METHOD LineStart(int line) const override {
        if (line <= 0)
            return 0;
        return line < int32_t(lineStarts.size()) ? lineStarts[size_t(line)] : int32_t(text.size());
    }
    int TW_METHOD GetLevel(int line) const override {
        return line >= 0 && line < int32_t(levels.size()) ? levels[size_t(line)] : levelBase;
    }
    int TW_METHOD SetLevel(int line, int level) override {
        if (line < 0 || line >= int32_t(levels.size()))
            return levelBase;
        const int previous = levels[size_t(line)];
        levels[size_t(line)] = level;
        return previous;
    }
    int TW_METHOD GetLineState(int) const override { return 0; }
    int TW_METHOD SetLineState(int, int) override { return 0; }
    void TW_METHOD StartStyling(int position, char) override {
        stylingPosition = std::clamp<int32_t>(position, 0, int32_t(text.size()));
    }
    bool TW_METHOD SetStyleFor(int length, char style) override {
        const int32_t end = Advance(length);
        std::fill(styles.begin() + stylingPosition, styles.begin() + end, style);
        stylingPosition = end;
        return true;
    }
    bool TW_METHOD SetStyles(int length, const char *written) override {
        const int32_t end = Advance(length);
        std::copy(written, written + (end - stylingPosition), styles.begin() + stylingPosition);
        stylingPosition = end;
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
    /// Where a write of `length` styles from the styling position ends, within the text.
    int32_t Advance(int length) const {
        const int64_t end = int64_t(stylingPosition) + std::max(length, 0);
        return int32_t(std::min<int64_t>(end, int64_t(text.size())));
    }

    std::string_view text;
    std::vector<char> styles;
    std::vector<int32_t> lineStarts;
    std::vector<int> levels;
    int32_t stylingPosition = 0;
};

}  // namespace

int32_t WholeTextStyles::LineOf(int32_t position) const {
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
    return after == lineStarts.begin() ? 0 : int32_t(after - lineStarts.begin()) - 1;
}

WholeTextStyles StylesOfWholeText(ILexer &lexer, std::string_view text) {
    TextDocument document(text);
    if (!text.empty())
        lexer.Lex(0, int32_t(text.size()), 0, &document);
    return document.Take();
}
