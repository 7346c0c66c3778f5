// The Makefile grammar: how each token changes the context tree of the current line.
#pragma once

#include "MakeLexState.h"
#include "MakeNode.h"

namespace make {

/// Applies the token of the step to the tree and returns the node that is current
/// afterwards, or null when a node could not be created.
MakeNode *ApplyToken(MakeLexState &state, MakeNode *current);
/// Classifies a word that has just ended, and its line; returns the node that becomes
/// current.
MakeNode *ClassifyWord(MakeLexState &state, MakeNode *word);
/// Emits the text of the line that no later text can restyle and frees its nodes; at any
/// step the styles are those the line's emission at its end would give. False, with
/// `overLimit` set, when the tree holds more nodes than a line may: the pass must stop.
bool EmitSettled(MakeLexState &state, MakeNode *current);
/// Sets innerOpen on the nearest reference above `node`, if there is one.
void MarkEnclosingRef(MakeNode *node, bool value);

}  // namespace make
