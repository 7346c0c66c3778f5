// What MIB tokens do to the context tree: opening, retyping and closing nodes, and what
// they tell the fold bookkeeping.
#pragma once

#include <cstdint>

namespace mib {

class MibNode;
struct MibLexState;

/// Acts on the token the tokenizer just stored and returns the new innermost node, or
/// null when a node could not be made (which ends the pass).
MibNode *OnToken(MibLexState &state);
/// The nearest earlier sibling that is not a comment; the node itself without earlier
/// siblings, or the earliest comment when only comments precede it. Null for null.
MibNode *PreviousNonComment(MibNode *node);
/// Makes the node a value name, marking an upper-case initial as an error. False when
/// the mark could not be made.
bool MakeValueName(MibLexState &state, MibNode *node);
/// Makes the node a base type or a type name, marking a lower-case initial as an error.
/// False when the mark could not be made.
bool MakeTypeName(MibLexState &state, MibNode *node);
/// The depth of the nearest earlier line that is not white, as already written.
int32_t PreviousLineLevel(MibLexState &state);

}  // namespace mib
