#include "MibLexState.h"

#include <algorithm>

#include "LexRequest.h"
#include "MibKinds.h"
#include "MibLexer.h"

namespace mib {

MibLexState::MibLexState(LexRequest &request_, MibLexer *lexer_, int32_t start)
    : request(&request_),
      pool(sizeof(MibNode), &lexer_->nodeProbe),
      root(CtxRoot, start),
      lexer(lexer_),
      current(&root),
      closingWord(nullptr),
      definedObject(nullptr),
      position(start),
      documentLength(request_.accessor.documentLength) {
    root.pool = &pool;
}

MibNode *EndLine(MibLexState &state) {
    // The comment-block bookkeeping runs whether or not levels are written, so that
    // "fold" changes nothing but the SetLevel calls.
    int32_t level = state.lineLevel;
    int32_t flags = mibLevelBase;
    if (state.commentLine) {
        if (state.commentBlock > 0) {
            level++;
        } else if (!state.blankLine) {
            state.lineFlags |= LineCommentBlock;
            state.commentBlock++;
        }
    }
    // Strings that close and reopen on every line, after a stray quotation mark, climb a
    // level per line without bound; a deeper level than four bits hold would read back
    // as another one, so the depth stops there.
    level = std::clamp(level, 0, mibLevelDepthLimit);
    if (state.blankLine)
        flags |= mibLevelWhite;
    else if (state.lineFlags != 0)
        flags |= mibLevelHeader;
    if (state.lexer->fold && state.line != state.keptLevelLine)
        state.request->accessor.document->SetLevel(state.line, flags + level);
    state.lineFlags = 0;

    if (state.commentLine)
        state.openFlags = state.previousOpenFlags;
    state.lineLevel = state.nextLevel;
    state.lineLevelReadBack = false;
    if (state.atDocumentEnd) {
        state.lineLevel = 0;
        state.openFlags = 0;
    } else if (state.root.wordCount == 1) {
        state.openFlags |= OpenSingleWord;
    }
    if (state.lineLevel == 0 && state.openFlags == 0) {
        // The next line starts with no reasons inherited; set before the emission so the
        // restart point it may record sees the state the next line begins with.
        state.previousOpenFlags = 0;
        state.current = EmitAll(state);
    }
    state.previousOpenFlags = state.openFlags;
    state.line++;
    state.openFlags = 0;
    return state.current;
}

MibNode *EmitAll(MibLexState &state) {
    EmitStyles(&state.root, *state.request);
    state.root.wordCount = 0;
    state.current = &state.root;
    // These belong to the definition just emitted; a pass that restarts here begins
    // without them.
    state.definedObject = nullptr;
    state.closingWord = nullptr;
    state.savedLevel = 0;
    // A point is only worth recording where a new pass would begin in this very state.
    if (!state.lineLevelReadBack && state.commentBlock == 0 && state.lineLevel == 0 && state.nextLevel == 0 &&
        state.openFlags == 0 && state.previousOpenFlags == 0)
        state.lexer->restarts.Record(state.root.start);
    return &state.root;
}

}  // namespace mib
