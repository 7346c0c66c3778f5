// The options of a lexer, as the lexer object describes them.
#pragma once

#include <string>
#include <vector>

#include "ILexer.h"
#include "Language.h"
#include "Output.h"

/// The option names that `lexer` lists through PropertyNames, in its order.
std::vector<std::string> OptionNames(ILexer *lexer);

/// Writes every option of the lexer with its type, default and description.
void WriteOptionListing(Output &out, const LexerDescriptor &lexer);
