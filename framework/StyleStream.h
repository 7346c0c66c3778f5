// A lexer run over a text without an editor: a read-only document that hands the styles on in
// order as the lexer writes them, so that what a document defines can be read off the same
// styles the editor shows. The outline, OID resolution and the checks all lex this way.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ILexer.h"

/// Receives the styles of consecutive positions, from the text's start to its end.
class StyleSink {
public:
    /// The styles of `length` bytes from `position`, which follows the last call's bytes.
    virtual void Styled(int32_t position, const char *styles, int32_t length) = 0;

    /// The style already handed on for `position`, for a lexer that reads its styles back.
    /// A sink that keeps none answers 0, the style of a byte not yet styled.
    virtual char StyleAt(int32_t) const { return 0; }

protected:
    ~StyleSink() = default;
};

/// Where the lines of `text` start: 0 first, then after each LF, CR LF or lone CR.
std::vector<int32_t> LineStartsOf(std::string_view text);

/// Lexes the whole of `text` with `lexer` in one styling call, then folds it, as an editor
/// styles a document it opens, and hands every style to `sink`. The document keeps the fold
/// levels the lexer writes, for a lexer that reads them back, but hands none on.
/// Texts longer than a document position can address are not lexed.
void StreamStyles(ILexer &lexer, std::string_view text, StyleSink &sink);

/// The same, for a caller that keeps the line starts: `lineStarts` are LineStartsOf(`text`).
/// Without them, they are found only if the lexer asks for a line past the first.
void StreamStyles(ILexer &lexer, std::string_view text, const std::vector<int32_t> &lineStarts,
                  StyleSink &sink);
