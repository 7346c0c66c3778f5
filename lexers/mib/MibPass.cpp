// The MIB lexer's styling pass: restart search and token loop.
#include "LexRequest.h"
#include "MibContextMachine.h"
#include "MibKinds.h"
#include "MibLexState.h"
#include "MibLexer.h"
#include "MibTokenizer.h"

namespace {

bool IsLineEnd(char ch) {
    return ch == '\n' || ch == '\r';
}

/// Updates what the line has held so far after a token other than a line end.
inline void TrackLine(MibLexState &state) {
    if (!state.blankLine && !state.commentLine)
        return;
    const int32_t kind = state.tokenKind;
    if ((kind == TokChar || kind == TokStringChar) && (state.ch == ' ' || state.ch == '\t'))
        return;
    if (kind == TokComment) {
        state.blankLine = false;
        return;
    }
    state.blankLine = false;
    state.commentLine = false;
    state.commentBlock = 0;
}

}  // namespace

void MibLexer::DoLex(LexRequest &request) {
    IDocument *document = request.accessor.document;
    const int32_t rangeStart = request.rangeStart;

    // The last restart point at or before the range. A point inside a line serves only
    // a range that begins on a later line: that line was read whole by the pass that
    // wrote its level, and this pass leaves the level as it is.
    int32_t restart = 0;
    int32_t line = 0;
    bool insideLine = false;
    if (restarts.restartPoints) {
        int32_t index = restarts.Find(rangeStart);
        int32_t rangeLine = -1;
        for (;;) {
            restart = restarts.restartPoints[index];
            line = document->LineFromPosition(restart);
            insideLine = restart > 0 && !IsLineEnd(request.accessor.CharAt(restart - 1, '\n'));
            if (!insideLine)
                break;
            if (rangeLine < 0)
                rangeLine = document->LineFromPosition(rangeStart);
            if (rangeLine > line)
                break;
            index--;
        }
        restarts.CutBack(index);
    } else {
        line = document->LineFromPosition(0);
    }

    MibLexState state(request, this, restart);
    state.line = line;
    if (insideLine) {
        // The line already held the token that ended the tree before the point.
        state.keptLevelLine = line;
        state.blankLine = false;
        state.commentLine = false;
    }
    request.passState = &state;
    request.RestartAt(restart);
    // An empty range (only possible at a restart point) asks for nothing.
    if (request.rangeLength <= 0) {
        request.passState = nullptr;
        return;
    }

    // Once the range is styled the pass still finishes the line it is in, so that the
    // level of every line it has begun is written (the next pass may begin after it).
    DocumentAccessor &accessor = request.accessor;
    bool atLineStart = !insideLine;
    while (state.current && !(request.done && atLineStart)) {
        const int32_t position = state.position;
        state.contextKind = state.current->kind;
        state.ch = accessor.CharAt(position, 0);
        state.chNext = accessor.CharAt(position + 1, 0);
        state.chNext2 = accessor.CharAt(position + 2, 0);
        MibTokenizerFor(state.contextKind)(state);
        state.tokenEnd = position + state.tokenLength;
        state.current = OnToken(state);
        if (state.tokenKind == TokLineEnd) {
            // The end of the document has been handled: the tree is emitted and every
            // further token would be an empty line end.
            if (state.atDocumentEnd)
                break;
            state.blankLine = true;
            state.commentLine = true;
            atLineStart = true;
        } else {
            TrackLine(state);
            atLineStart = false;
        }
        state.position = state.tokenEnd;
    }
    request.passState = nullptr;
}
