// Styling the settled part of an open definition, and saving and restoring the state of
// a pass there, so that a later pass goes on inside the definition.
#pragma once

#include <cstdint>

#include "MibResumeTable.h"

namespace mib {

struct MibLexState;

/// At the top of the token loop: styles every node that nothing read later can change,
/// exactly as emitting the whole tree at the definition's end would, and when the nodes
/// left are few, rebuilds the tree from them (freeing the rest) and saves the state in
/// the lexer's resume table (as its window state when `forWindow`). `atLineStart` when
/// no token of the line has been read. Sets `current` to null when a node could not be
/// made again. Returns the first position not styled, -1 when nothing was settled.
int32_t SettleAndSave(MibLexState &state, bool atLineStart, bool forWindow = false);

/// Puts the state of a fresh pass where `point` was saved; false when a node could not
/// be made. The pass then styles from `point.styledTo` on.
bool RestoreState(MibLexState &state, const MibResumePoint &point, const MibSavedNode *nodes);

}  // namespace mib
