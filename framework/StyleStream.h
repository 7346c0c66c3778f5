// A lexer's styles of a text, handed over in order as the lexer writes them, so that what a
// document defines can be read off the same styles the editor shows without keeping a style
// byte for every byte of the text.
#pragma once

#include <cstdint>
#include <string_view>

#include "ILexer.h"

/// Receives the styles of consecutive positions, from the text's start to its end.
class StyleSink {
public:
    /// The styles of `length` bytes from `position`, which follows the last call's bytes.
    virtual void Styled(int32_t position, const char *styles, int32_t length) = 0;

protected:
    ~StyleSink() = default;
};

/// Lexes the whole of `text` with `lexer` in one styling call, as an editor styles a document
/// it opens, and hands every style to `sink`. Fold levels are not kept. Texts longer than a
/// document position can address are not lexed.
void StreamStyles(ILexer &lexer, std::string_view text, StyleSink &sink);
