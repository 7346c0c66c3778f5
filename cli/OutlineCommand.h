// --outline: what each file of the command line defines, by its lexer's outline.
#pragma once

#include <vector>

#include "CommandLine.h"
#include "LexerDescriptor.h"
#include "Output.h"

/// Writes the outline of every file of `line`, read with the lexer of the same index in
/// `lexers`: as indented trees, or as one JSON array with an object per file. A MIB module's
/// outline is its OID tree, resolved along the MIB path. Problems go to standard error;
/// answers whether every file was read and outlined (and every OID resolved).
bool WriteOutlines(Output &out, const CommandLine &line, const std::vector<const LexerDescriptor *> &lexers);
