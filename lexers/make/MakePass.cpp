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
/// to `end`, or -1; `byteAt` reads a byte, a space outside the document. A line end is a
/// candidate unless the last byte before it in the window that is neither CR nor LF is a
/// backslash, or there is none (a line end that opens the window may follow a backslash
/// in the window before). Searched from the end back, so the first one found is the
/// answer and a restart near a line end reads only the bytes after it.
template <class ByteAt>
int32_t LastCandidate(int32_t windowStart, int32_t end, ByteAt byteAt) {
    for (int32_t position = end - 1; position >= windowStart; position--) {
        const char ch = byteAt(position);
        int32_t first;  // the line end's first byte
        if (ch == '\n') {
            first = position > windowStart && byteAt(position - 1) == '\r' ? position - 1 : position;
        } else if (ch == '\r') {
            // A CR whose LF is inside the window was taken with the LF; one whose LF is at
            // `end` ends no line before it.
            if (byteAt(position + 1) == '\n')
                continue;
            first = position;
        } else {
            continue;
        }
        int32_t before = first - 1;
        while (before >= windowStart && (byteAt(before) == '\n' || byteAt(before) == '\r'))
            before--;
        if (before < windowStart)
            return -1;  // only line ends before this one, so before any earlier one too
        if (byteAt(before) != '\\')
            return position + 1;
        position = before;  // the line ends between the backslash and this one follow it too
    }
    return -1;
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
            Tokenize(state);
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
    RunPass(state);  // it resets the line state for the restart line itself
}

}  // namespace make
