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

/// What UseKeptLine made of the line at the pass position.
enum class KeptLine {
    none,      // the steps lex it from its start
    replayed,  // the text is the same: styled and levelled from the record, the pass is past it
    resumed,   // the pass goes on from a saved state inside it
};

/// At the start of a line that the steps lex: sets its first checkpoint. At the start of the
/// recorded line: writes the record again when its text is the same;
/// otherwise puts the pass in the state it had at the last checkpoint before the first
/// changed piece of text, and sets it to look for the recorded steps after the change.
KeptLine UseKeptLine(MakeLexState &state);

/// At the first step at or after `nextBoundary` inside a line: saves a checkpoint, or, in the
/// recorded line after an edit, finishes the line from the record where the pass is in the
/// recorded state over the same text (true; the pass is then past the line).
bool OnCheckpoint(MakeLexState &state);

}  // namespace make
