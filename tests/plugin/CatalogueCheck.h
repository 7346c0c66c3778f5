// Checks of the lexer catalogue made through the exported functions alone.
#pragma once

#include "HostView.h"

/// Checks the count, the names and status texts with the bounded copy (unknown indexes,
/// short and long buffers, null buffers), and the factories: distinct objects with default options that
/// lex through the ILexer table. Appends one line per fault to `failures`.
void CheckCatalogue(const ExternalLexerFunctions &functions, Failures &failures);
