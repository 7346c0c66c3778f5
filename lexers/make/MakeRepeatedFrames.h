// Runs of open references that repeat: in a line of "$(" each reference holds the next one
// open, and all of them differ only in where they stand. Such a run is kept as its last
// reference (the frame: the reference and what it holds but the next one) with a count of
// copies above it, one stride apart, so that the line holds a few nodes however long it is.
// A copy is made real again when the reference below it closes, and the copies are emitted
// one at a time when the line ends.
#pragma once

#include <cstdint>

#include "MakeLexState.h"
#include "MakeStyleSinks.h"

namespace make {

/// Folds the open references above the current node, from the third on, into the one below
/// each where their frames are the same but for their place. Nothing the steps read or the
/// emission writes changes. Only in lines that end in EmitAndKeep (long enough to be kept).
[[gnu::noinline]] void FoldRepeatedFrames(MakeLexState &state, MakeNode *current);

/// Before the reference that `reference` holds open closes: the copy just above it becomes
/// real again, the others stay with it. False when no node could be made.
[[gnu::noinline]] bool UnfoldRepeatedFrame(MakeLexState &state, MakeNode *reference);

/// At the end of a line with repeated references, before its emission: styles everything
/// from the line's start to the last repeated reference, the copies one after another as
/// the line's emission would style them, and leaves in their place nodes that give what
/// follows them the style they gave it. False when no node could be made.
[[gnu::noinline]] bool EmitRepeatedFrames(MakeLexState &state, KeepingSink &sink);

}  // namespace make
