// The state of one MIB lexing pass, and the bookkeeping at line ends and emissions.
#pragma once

#include <cstdint>

#include "MibFold.h"
#include "MibNode.h"
#include "ScanCursor.h"

class LexRequest;

namespace mib {

class MibLexer;

/// Everything one pass knows: the tree of the definition being read, the token just
/// read, what the line has held so far and the fold bookkeeping. Lives on the stack of one Lex call.
struct MibLexState {
    /// A state for a pass that begins at `start` with an empty tree and a fresh line.
    MibLexState(LexRequest &request, MibLexer *lexer, int32_t start);
    MibLexState(const MibLexState &) = delete;
    MibLexState &operator=(const MibLexState &) = delete;

    LexRequest *request;
    ScanCursor cursor;
    MibTree tree;
    MibNode root;
    MibLexer *lexer;
    MibNode *current;
    MibNode *definedObject;
    MibFold fold;
    int32_t tokenKind = 0;
    int32_t tokenLength = 0;
    int32_t contextKind = 0;
    int32_t line = 0;
    int32_t position;
    int32_t tokenEnd = 0;
    int32_t documentLength;
    bool atDocumentEnd = false;
    bool blankLine = true;
    bool commentLine = true;
    char ch = 0;
    /// The two bytes after `ch`, 0 outside the document: set only for tokenizers other
    /// than the lexer's own, which read them from the view when they need them.
    char chNext = 0;
    char chNext2 = 0;
    /// The read window from `position` on as the pass viewed it for the token: `held`
    /// bytes at `bytes`, 0 and null outside the document. Valid until a view of a
    /// position outside the window moves it.
    const char *bytes = nullptr;
    int32_t held = 0;
    /// A line whose level this pass leaves as it is: the first line of a pass that
    /// begins inside it, whose start this pass has not read. -1 for none.
    int32_t keptLevelLine = -1;
    /// Where the pass next styles what is settled of an open definition and saves its
    /// state (SettleAndSave).
    int32_t nextSettle;
    /// Where the pass last settled (SettleAndSave), -1 before: a definition that began
    /// before it may hold any number of comments, which join in runs.
    int32_t lastSettle = -1;
};

/// The byte `k` places after the token's first, 0 outside the document: from the token's
/// view where it holds it, else through the cursor, which may move the window.
inline char ByteAfter(MibLexState &state, int32_t k) {
    return k < state.held ? state.bytes[k] : state.cursor.At(state.position + k, 0);
}

/// Finishes the line whose end was just read: writes its fold level (when folding),
/// and emits the tree when the definition is complete. Returns the new innermost node.
MibNode *EndLine(MibLexState &state);
/// Emits and empties the whole tree and records a restart point where a new pass could
/// begin in exactly this state, never at the end of the document. Returns the root.
MibNode *EmitAll(MibLexState &state);

}  // namespace mib
