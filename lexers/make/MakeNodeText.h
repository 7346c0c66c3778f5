// The text of a Makefile node, read through the pass's cursor.
#pragma once

#include <cstdint>

#include "MakeLexState.h"
#include "MakeNode.h"

namespace make {

/// The buffer a word that may be a directive is copied into to be looked up: a longer word
/// reads as the empty word. Both ways of styling a line look directives up so.
constexpr int32_t directiveTextSize = 64;
/// The buffer of any other word's look-up (ScanCursor::TextInList's).
constexpr int32_t wordTextSize = 128;

/// Copies the node's text, zero-terminated, into a buffer of `size` bytes and returns
/// its length; a text that does not fit is read as empty.
int32_t TokenText(MakeLexState &state, const MakeNode *node, char *buffer, int32_t size);
/// TokenText into a 64-byte buffer, with A to Z lower-cased.
int32_t TokenTextLower(MakeLexState &state, const MakeNode *node, char *buffer);

}  // namespace make
