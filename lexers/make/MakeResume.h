// Going on inside a long recorded line after an edit: from the pass's state saved where the
// text before it is the same, and back to the record's styles where the pass steps as the
// recorded one did over the same text after the edit.
#pragma once

#include <cstdint>

#include "MakeLexState.h"

namespace make {

/// Where a line that begins (or a checkpoint that stands) at `position` has its next one,
/// `spacing` bytes on.
inline int32_t BoundaryAfter(int32_t position, int32_t spacing) {
    return position < INT32_MAX - spacing ? position + spacing : INT32_MAX;
}

/// At the start of a line that the steps lex: sets its first checkpoint. At the start of the
/// recorded line: writes the record again when its text is the same (true); otherwise sets
/// the pass's first step to go on from the state saved at the last checkpoint before the
/// first changed piece of text, and to look for the recorded steps after the change.
[[gnu::noinline]] bool RestyleKeptLine(MakeLexState &state);

/// Where the view of the pass position reaches past `nextBoundary`: at the first step at or
/// after it inside a line, saves a checkpoint, or, in the recorded line after an edit,
/// finishes the line from the record where the pass is in the recorded state over the same
/// text after it (true; the pass is then past the line). Then ends the read window at the
/// next checkpoint, so that a step stops there. Out of the pass's loop, which calls it rarely.
[[gnu::noinline]] bool AtBoundary(MakeLexState &state);

}  // namespace make
