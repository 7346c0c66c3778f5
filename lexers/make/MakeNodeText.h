// The text of a Makefile node, read through the pass's cursor.
#pragma once

#include <cstdint>

#include "MakeLexState.h"
#include "MakeNode.h"

namespace make {

/// Copies the node's text, zero-terminated, into a buffer of `size` bytes and returns
/// its length; a text that does not fit is read as empty.
int32_t TokenText(MakeLexState &state, const MakeNode *node, char *buffer, int32_t size);
/// TokenText into a 64-byte buffer, with A to Z lower-cased.
int32_t TokenTextLower(MakeLexState &state, const MakeNode *node, char *buffer);

}  // namespace make
