// The MIB lexer's styling pass: restart search and token loop.
#include <cstring>

#include "LexRequest.h"
#include "MibContextMachine.h"
#include "MibKinds.h"
#include "MibLexState.h"
#include "MibLexer.h"
#include "MibTokenizer.h"

namespace mib {

namespace {

bool IsLineEnd(char ch) {
    return ch == '\n' || ch == '\r';
}

/// The first position from `from` on, before `end`, that holds no space or tab. Reads the
/// accessor's window directly, 8 spaces at a time where it can: indentation is a third of
/// a module's bytes.
inline int32_t SkipBlanks(DocumentAccessor &accessor, int32_t from, int32_t end) {
    int32_t i = from;
    while (i < end) {
        if (i < accessor.windowStart || i >= accessor.windowEnd) {
            const char ch = accessor.CharAt(i, 0);  // refills the window around i
            if (ch != ' ' && ch != '\t')
                break;
            i++;
            continue;
        }
        // Indexed from the window's start: a pointer placed before the buffer would be
        // undefined behaviour.
        const char *window = accessor.buffer;
        const int32_t base = accessor.windowStart;
        const int32_t limit = accessor.windowEnd < end ? accessor.windowEnd : end;
        const uint64_t spaces = 0x2020202020202020ull;
        while (i + 8 <= limit) {
            uint64_t word;
            std::memcpy(&word, window + (i - base), sizeof word);
            if (word != spaces)
                break;
            i += 8;
        }
        while (i < limit && (window[i - base] == ' ' || window[i - base] == '\t'))
            i++;
        if (i < limit)
            break;
    }
    return i;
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
    // level of every line it has begun is written (the next pass may begin after it). The
    // empty line after a final line end is finished too: it holds no byte, so no range
    // reaches it, yet its level must follow the line before it rather than stay stale.
    DocumentAccessor &accessor = request.accessor;
    bool atLineStart = !insideLine;
    const auto finished = [&] {
        return request.done && atLineStart && state.position < state.documentLength;
    };
    while (state.current && !finished()) {
        const int32_t position = state.position;
        state.contextKind = state.current->kind;
        if (position >= accessor.windowStart && position + 2 < accessor.windowEnd) {
            const char *bytes = accessor.buffer + (position - accessor.windowStart);
            state.ch = bytes[0];
            state.chNext = bytes[1];
            state.chNext2 = bytes[2];
        } else {
            state.ch = accessor.CharAt(position, 0);
            state.chNext = accessor.CharAt(position + 1, 0);
            state.chNext2 = accessor.CharAt(position + 2, 0);
        }
        MibTokenizerFor(state.contextKind)(state);
        state.tokenEnd = position + state.tokenLength;
        if (state.tokenKind == TokChar || state.tokenKind == TokStringChar)
            state.current->length = state.tokenEnd - state.current->start;  // all OnToken would do
        else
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
        // Blanks after a token are read with it: in every context a blank is a byte that
        // changes nothing but the extent of the innermost node. (Not once the pass is to
        // stop at this line start.)
        if (state.current && !(request.done && atLineStart) && state.tokenEnd < state.documentLength) {
            const char next = accessor.CharAt(state.tokenEnd, 0);
            if (next == ' ' || next == '\t') {
                state.tokenEnd = SkipBlanks(accessor, state.tokenEnd, state.documentLength);
                state.current->length = state.tokenEnd - state.current->start;
            }
        }
        state.position = state.tokenEnd;
    }
    request.passState = nullptr;
}

}  // namespace mib
