// The styles a lexer gives a whole text, kept a byte per text byte: what a MIB module's
// definitions are read off, so that they are found exactly where the lexer styles them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ILexer.h"

/// A text's styles, a byte per text byte, and where its lines start.
struct WholeTextStyles {
    std::vector<char> styles;
    std::vector<int32_t> lineStarts;  // the first is 0; lines end at LF, CR LF or a lone CR

    /// The 0-based line that holds `position`.
    int32_t LineOf(int32_t position) const;
};

/// Styles `text` with `lexer` as StreamStyles does, keeping every style. The lexer's own
/// restart points and options are used and kept; nothing else is touched.
WholeTextStyles StylesOfWholeText(ILexer &lexer, std::string_view text);
