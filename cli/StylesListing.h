// The plain listing of styles and fold levels, for tools and tests.
#pragma once

#include <string>

#include "Language.h"
#include "MemoryDocument.h"
#include "Output.h"
#include "ProgressLine.h"

/// Writes one header line for the document, then one line per document line: its number
/// (from 1), its fold level in hex, and its runs of styles as STYLE:LENGTH, line end included.
void WriteStylesListing(Output &out, const MemoryDocument &document, const std::string &name,
                        const LexerDescriptor &lexer, ProgressLine &progress);
