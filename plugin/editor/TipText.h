// What the call tip over a position says: plain functions over a document's text and
// outline, apart from the editor so that they are tested without one. An empty text is no
// tip.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "LexerDescriptor.h"
#include "Outline.h"

/// Whether text of style `style` never gets a tip: comments and strings.
bool QuietStyle(const LexerDescriptor &lexer, int style);

/// Over a variable reference of a Makefile: each definition of the variable as written, with
/// its line ("CFLAGS := -O2 -Wall  (line 5)"); for an automatic variable what make sets it to;
/// for a variable without one, that it has none. Anywhere else: no tip.
std::string MakeTipAt(std::string_view text, const Outline &outline, int32_t position);

/// The definition that starts at `position` as written, to its logical line's end: blanks
/// collapsed, continuations joined, at most `limit` bytes (then "...").
std::string DefinitionText(std::string_view text, int32_t position, size_t limit = 160);
