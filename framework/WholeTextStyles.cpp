/*
 * Runs a lexer over a text and keeps its styles in a buffer as long as the text, which the lexer
 * can also read back while it works.
 */
#include "WholeTextStyles.h"

#include <algorithm>
#include <cstring>

#include "StyleStream.h"

namespace {

/// Keeps every style it is handed, in place, and answers the lexer's reads of them.
class StyleKeeper : public StyleSink {
public:
    explicit StyleKeeper(std::vector<char> &styles_) : styles(styles_) {}

    void Styled(int32_t position, const char *written, int32_t length) override {
        std::memcpy(styles.data() + position, written, size_t(length));
    }
    // Needs no range check: the streaming document answers positions outside the text itself.
    char StyleAt(int32_t position) const override { return styles[size_t(position)]; }

private:
    std::vector<char> &styles;
};

}  // namespace

int32_t WholeTextStyles::LineOf(int32_t position) const {
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
    return after == lineStarts.begin() ? 0 : int32_t(after - lineStarts.begin()) - 1;
}

WholeTextStyles StylesOfWholeText(ILexer &lexer, std::string_view text) {
    WholeTextStyles whole;
    if (text.size() > size_t(INT32_MAX))
        return whole;
    // Sized before the lexer runs, as the keeper writes in place.
    whole.styles.assign(text.size(), 0);
    whole.lineStarts = LineStartsOf(text);
    StyleKeeper keeper(whole.styles);
    StreamStyles(lexer, text, whole.lineStarts, keeper);
    return whole;
}
