// The styles a lexer gives a whole text, read without an editor: what an outline reads a
// document by, so that it sees definitions exactly where the lexer styles them.
#pragma once

#include <string_view>
#include <vector>

#include "ILexer.h"

/// Styles `text` with `lexer` in one styling call over the whole text, as the editor does
/// for a document it opens, and answers a style byte per text byte. The lexer's own
/// restart points and options are used and kept; nothing else is touched.
std::vector<char> StylesOfWholeText(ILexer &lexer, std::string_view text);
