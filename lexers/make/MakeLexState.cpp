#include "MakeLexState.h"

#include "LexRequest.h"
#include "MakeLexer.h"

namespace make {

MakeLexState::MakeLexState(LexRequest &request_, MakeLexer &lexer_, int32_t restartPosition)
    : request(&request_),
      cursor(request_.accessor),
      tree(lexer_),
      root(CtxRoot, restartPosition),
      lexer(&lexer_),
      pos(restartPosition),
      docLength(request_.accessor.documentLength) {}

void InitLineState(MakeLexState &state) {
    IDocument *document = state.request->accessor.document;
    state.current = nullptr;
    state.tokenKind = TokNone;
    state.tokenLength = 0;
    state.line = document->LineFromPosition(state.pos);
    state.prevLevel = state.line > 0 ? document->GetLevel(state.line - 1) : 0;
    state.lineLevel = 0;
    state.continuations = 0;
    state.currentKind = 0;
    state.parentKind = 0;
    state.atEnd = false;
    state.ch = 0;
    state.chNext = 0;
}

void FlushFoldLevels(MakeLexState &state) {
    if (!state.lexer->fold)
        return;
    const MakeNode *first = state.root.firstChild;
    WriteLineLevels(state, state.lineLevel, state.continuations,
                    first && (first->kind == CtxLineStart || first->kind == CtxTabLine));
}

void WriteLineLevels(MakeLexState &state, int32_t level, int32_t continuations, bool blank) {
    // Locals, not the state's fields: the document calls would make them reread.
    IDocument *document = state.request->accessor.document;
    int32_t line = state.line;
    int32_t prevLevel = state.prevLevel;
    const bool continuedAtDepth0 = level == 0 && continuations > 0;
    if (blank)
        level |= foldLevelWhite;
    for (bool firstTime = true;; firstTime = false) {
        // Each line is written once the depth of the line after it is known.
        if (line > 0) {
            if ((prevLevel & foldDepthMask) < (level & foldDepthMask))
                prevLevel |= foldLevelHeader;
            else
                prevLevel &= ~foldLevelHeader;
            document->SetLevel(line - 1, prevLevel | foldLevelBase);
        }
        line++;
        prevLevel = level;
        if (continuations == 0)
            break;
        if (continuedAtDepth0 && firstTime)
            level = (level & ~2) | 1;  // continuation lines fold under the first
        continuations--;
    }
    state.line = line;
    state.prevLevel = prevLevel;
    state.continuations = 0;
    state.lineLevel = 0;
}

void WriteEmptyLastLine(MakeLexState &state) {
    if (!state.lexer->fold || state.root.start < state.docLength || state.docLength == 0)
        return;
    // The last flush left one line pending. When that is the empty line after a final
    // line end, no byte of the pass reaches it: it is a logical line that holds nothing,
    // so it is written as any blank line is, white at depth 0. (An empty line that
    // continues the line before was written by the flush already.)
    DocumentAccessor &accessor = state.request->accessor;
    const char last = accessor.CharAt(state.docLength - 1, 0);
    const int32_t pending = state.line - 1;
    if ((last == '\n' || last == '\r') && pending > 0 &&
        accessor.document->LineFromPosition(state.docLength) == pending)
        accessor.document->SetLevel(pending, foldLevelBase | foldLevelWhite);
}

}  // namespace make
