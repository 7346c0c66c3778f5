#include "MakePass.h"

#include "LexRequest.h"
#include "MakeContextMachine.h"
#include "MakeLexer.h"
#include "MakeTokenizer.h"
#include "ScanCursor.h"

namespace make {

namespace {

/// How far back one step of the restart search reads.
constexpr int32_t restartWindow = 256;

/// The greatest restart candidate among the line ends of the bytes from `windowStart`
/// to `end`, or -1; `byteAt` reads a byte, a space outside the document.
template <class ByteAt>
int32_t LastCandidate(int32_t windowStart, int32_t end, ByteAt byteAt) {
    // A line end that opens the window may follow a backslash in the window before.
    char last = '\\';
    int32_t candidate = -1;
    for (int32_t position = windowStart; position < end; position++) {
        const char ch = byteAt(position);
        if (ch == '\r' && byteAt(position + 1) == '\n') {
            position++;  // CR LF is one line end, and nothing starts between them
            if (position < end && last != '\\')
                candidate = position + 1;
        } else if (ch == '\n' || ch == '\r') {
            if (last != '\\')
                candidate = position + 1;
        } else {
            last = ch;
        }
    }
    return candidate;
}

}  // namespace

int32_t FindRestartLine(LexRequest &request, int32_t end) {
    ScanCursor cursor(request.accessor);
    while (end > 0) {
        const int32_t windowStart = end > restartWindow ? end - restartWindow : 0;
        const char *bytes;
        const int32_t held = cursor.View(windowStart, bytes);
        int32_t candidate;
        if (held > end - windowStart) {
            // The usual case: every byte read, the one after the window included, is held.
            candidate = LastCandidate(windowStart, end, [bytes, windowStart](int32_t position) {
                return bytes[position - windowStart];
            });
        } else {
            candidate = LastCandidate(windowStart, end,
                                      [&cursor](int32_t position) { return cursor.At(position, ' '); });
        }
        if (candidate >= 0)
            return candidate;
        end = windowStart;
    }
    return 0;
}

void RunPass(MakeLexState &state) {
    LexRequest &request = *state.request;
    request.RestartAt(state.pos);
    InitLineState(state);
    state.current = state.tree.OpenChildAtEnd(&state.root, CtxLineStart, 0);
    while (state.current && !request.done) {
        state.cursor.Pair(state.pos, state.ch, state.chNext);
        // The steps at one position: a token of length 0 hands the same bytes to the node
        // that became current, so they are not read again.
        for (;;) {
            MakeNode *current = state.current;
            state.currentKind = current->kind;
            state.parentKind = current->parent->kind;  // the current node is never the root
            makeTokenizers[state.currentKind](state);
            if (state.tokenKind == TokRun) {
                // The most common step: a run only extends the current node.
                state.pos += state.tokenLength;
                current->length = state.pos - current->start;
                break;
            }
            state.current = ApplyToken(state, current);
            state.pos += state.tokenLength;
            if (state.tokenLength != 0 || state.tokenKind == TokLineEnd || !state.current)
                break;
        }
    }
    FlushFoldLevels(state);
    WriteEmptyLastLine(state);
}

void MakeLexer::DoLex(LexRequest &request) {
    int32_t restart = FindRestartLine(request, request.rangeStart);
    if (fold && restart > 0)
        restart = FindRestartLine(request, restart - 1);  // one logical line more, for its fold level
    // The root and every node still open are destroyed with the state, unstyled.
    MakeLexState state(request, *this, restart);
    InitLineState(state);
    RunPass(state);
}

}  // namespace make
