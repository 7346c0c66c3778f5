#include "MibLexState.h"

#include "LexRequest.h"
#include "MibKinds.h"
#include "MibLexer.h"
#include "MibResumeTable.h"

namespace mib {

MibLexState::MibLexState(LexRequest &request_, MibLexer *lexer_, int32_t start)
    : request(&request_),
      cursor(request_.accessor),
      tree(*lexer_),
      root(CtxRoot, start),
      lexer(lexer_),
      current(&root),
      definedObject(nullptr),
      position(start),
      documentLength(request_.accessor.documentLength),
      nextSettle(lexer_->resumePoints.NextAfter(start)) {}

MibNode *EndLine(MibLexState &state) {
    const int32_t level = state.fold.LineEnded(state.commentLine, state.blankLine);
    if (state.lexer->fold && state.line != state.keptLevelLine)
        state.request->accessor.document->SetLevel(state.line, level);
    if (state.fold.NextLine(state.commentLine, state.atDocumentEnd, state.root.wordCount == 1))
        state.current = EmitAll(state);
    state.line++;
    return state.current;
}

MibNode *EmitAll(MibLexState &state) {
    state.tree.EmitAndRelease(&state.root, *state.request, *state.lexer);
    state.root.wordCount = 0;
    state.current = &state.root;
    // These belong to the definition just emitted; a pass that restarts here begins
    // without them.
    state.definedObject = nullptr;
    state.fold.TreeEmitted();
    // A point is only worth recording where a new pass would begin in this very state.
    // The end of the document empties the tree whatever is open (a single name waiting
    // for its macro, a clause): text typed after it must be read with what came before.
    if (state.fold.AtRest() && !state.atDocumentEnd)
        state.lexer->restarts.Record(state.root.start);
    return &state.root;
}

}  // namespace mib
