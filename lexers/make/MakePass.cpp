#include "MakePass.h"

#include "LexRequest.h"
#include "MakeByteClasses.h"
#include "MakeContextMachine.h"
#include "MakeFastLine.h"
#include "MakeLexer.h"
#include "MakeLineRecord.h"
#include "MakeResume.h"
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

/// Ends a run that the byte at `bytes` begins at the next byte of a class in `stops`; the
/// zero after the view ends it at the view's end, and the next step goes on from there.
void Run(MakeLexState &state, MakeNode *current, const char *bytes, uint8_t stops) {
    state.pos += int32_t(ScanCursor::StopIn(bytes + 1, byteClasses, stops) - bytes);
    current->length = state.pos - current->start;
}

/// Run for the long runs of comments and recipes, which only the five bytes given end
/// (repeat one for fewer): sixteen bytes at a time where the view holds them.
void LongRun(MakeLexState &state, MakeNode *current, const char *bytes, int32_t held, char a, char b, char c,
             char d, char e) {
    state.pos += ScanCursor::FindAnyOf(bytes + 1, held - 1, a, b, c, d, e) + 1;
    current->length = state.pos - current->start;
}

/// Ends a run of blanks that the byte at `bytes` begins, in a view of `held` bytes.
void BlankRun(MakeLexState &state, MakeNode *current, const char *bytes, int32_t held) {
    state.pos += 1 + ScanCursor::BlanksAt(bytes + 1, held - 1);
    current->length = state.pos - current->start;
}

/// Applies a token that a fast step found at the byte `ch`, as a step of the tokenizers
/// applies it.
void Apply(MakeLexState &state, MakeNode *current, char ch, int32_t kind, int32_t length) {
    state.ch = ch;
    state.tokenKind = kind;
    state.tokenLength = length;
    state.current = ApplyToken(state, current);
    state.pos += length;
}

/// A byte that begins a word of a line: anything but blanks, the bytes of line ends and
/// continuations, and colons, which stand for themselves.
bool BeginsWord(char ch, uint8_t classes) {
    return (classes & (classBlank | classEscape | classOperator)) == 0 || ch == '$' || ch == '=' ||
           ch == '+' || ch == '?';
}

/// In a line of words that only a colon or an assignment can still change, the words from
/// `bytes` (a word's first byte) on that blanks follow, with the blanks: the steps would give
/// each word a node that takes the line's style and that no step reads once a later word
/// follows, so only the last one is made. False when the first word is not followed by a
/// blank in the view.
bool PlainWords(MakeLexState &state, MakeNode *line, const char *bytes) {
    const char *p = bytes;
    const char *lastStart = nullptr;
    const char *lastEnd = nullptr;
    for (;;) {
        const char *end = ScanCursor::StopIn(p + 1, byteClasses, wordStops);
        if ((byteClasses[*end] & classBlank) == 0)
            break;
        const char *next = end + 1;
        while (*next == ' ' || *next == '\t')
            next++;
        lastStart = p;
        lastEnd = end;
        p = next;
        if (byteClasses[*p] & wordStops)
            break;
    }
    if (!lastStart)
        return false;
    const int32_t start = state.pos + int32_t(lastStart - bytes);
    // A word that cannot be made ends the pass, as it would have at the first word.
    state.current = state.tree.OpenChild(line, start, CtxWord, int32_t(lastEnd - lastStart)) ? line : nullptr;
    state.pos += int32_t(p - bytes);
    line->length = state.pos - line->start;
    return true;
}

/// One step for the commonest bytes of the busiest contexts, with at least four bytes in
/// view after the zero-terminated window: the token that the context's tokenizer would
/// give, applied. False leaves the step to the tokenizers.
bool FastStep(MakeLexState &state, MakeNode *current, const char *bytes, int32_t held) {
    const char ch = bytes[0];
    const uint8_t classes = byteClasses[ch];
    switch (current->kind) {
        case CtxWord:
            if ((classes & wordStops) == 0) {
                Run(state, current, bytes, wordStops);
                return true;
            }
            if ((classes & classBlank) || ch == '\n') {
                Apply(state, current, ch, TokWordEnd, 0);
                return true;
            }
            return false;
        case CtxLineStart:
            if (classes & classBlank) {
                Apply(state, current, ch, TokChar, 1);  // a tab may make a tab-led line
                return true;
            }
            if (BeginsWord(ch, classes) && !(ch == '!' && current->length == 0)) {
                Apply(state, current, ch, TokWordStart, 0);
                return true;
            }
            break;
        case CtxPlainLine:
        case CtxDirectiveLine:
            if (classes & classBlank) {
                BlankRun(state, current, bytes, held);
                return true;
            }
            if (BeginsWord(ch, classes)) {
                if (current->kind == CtxPlainLine && (classes & wordStops) == 0 &&
                    PlainWords(state, current, bytes))
                    return true;
                Apply(state, current, ch, TokWordStart, 0);
                return true;
            }
            break;
        case CtxTabLine:
            if (classes & classBlank) {
                Apply(state, current, ch, TokChar, 1);
                return true;
            }
            if ((classes & classEscape) == 0) {
                Apply(state, current, ch, TokRecipeStart, 1);
                return true;
            }
            break;
        case CtxComment:
            if ((classes & classLineEnd) == 0) {
                LongRun(state, current, bytes, held, '\n', '\r', '\\', 0, 0);
                return true;
            }
            break;
        case CtxRefName:
            if ((classes & refNameStops) == 0) {
                Run(state, current, bytes, refNameStops);
                return true;
            }
            if ((classes & classBlank) || ch == ')' || ch == '}' || ch == '\n') {
                Apply(state, current, ch, TokNameEnd, 0);
                return true;
            }
            return false;
        case CtxPrerequisites:
            if ((classes & prerequisiteStops) == 0) {
                Run(state, current, bytes, prerequisiteStops);
                return true;
            }
            break;
        case CtxNmakeLine:
            return false;
        default: {  // the text contexts
            const uint8_t stops = textStops[current->kind];
            if ((classes & stops) == 0) {
                if (current->kind == CtxRecipe)
                    LongRun(state, current, bytes, held, '\n', '\r', '\\', '$', 0);
                else
                    Run(state, current, bytes, stops);
                return true;
            }
            if (ch == '$' && (bytes[1] == '(' || bytes[1] == '{')) {
                Apply(state, current, ch, bytes[1] == '(' ? TokParenRef : TokBraceRef, 2);
                return true;
            }
            break;
        }
    }
    if (ch == '\n') {
        Apply(state, current, ch, TokLineEnd, 1);
        return true;
    }
    return false;
}

/// One step of the context's tokenizer, applied.
void Step(MakeLexState &state) {
    state.cursor.Pair(state.pos, state.ch, state.chNext);
    MakeNode *current = state.current;
    state.currentKind = current->kind;
    state.parentKind = current->parent->kind;  // the current node is never the root
    Tokenize(state);
    if (state.tokenKind == TokRun) {
        // The most common step: a run only extends the current node.
        state.pos += state.tokenLength;
        current->length = state.pos - current->start;
        return;
    }
    state.current = ApplyToken(state, current);
    state.pos += state.tokenLength;
}

/// One step of the pass loop inside a line, checkpoints included.
void StepInLine(MakeLexState &state) {
    const char *bytes;
    int32_t held = state.cursor.View(state.pos, bytes);
    if (state.pos + held > state.nextBoundary) {
        if (AtBoundary(state))
            return;
        held = state.cursor.View(state.pos, bytes);
    }
    if (held < 4 || !FastStep(state, state.current, bytes, held))
        Step(state);
}

/// Reads the logical line from `lineStart` to its end with a tree that keeps only what the
/// steps read, styling nothing, and gives how it ends: false when even that tree grew past
/// the limit (a line of references left open holds all of them) or could not be made.
bool ProbeLine(MakeLexState &state, int32_t lineStart, LineOutcome &outcome, int32_t &lineEnd) {
    LexRequest request(state.request->accessor.document, state.request->lexer, lineStart, 0);
    MakeLexState probe(request, *state.lexer, lineStart, nullptr);
    probe.probing = true;
    probe.record = state.record;  // never used: a probe's line ends before it would be
    probe.shortestKeptLine = 0;
    probe.nextBoundary = INT32_MAX;
    probe.settleAt = 0;  // frees what no step reads from the first reference on
    probe.current = probe.tree.OpenChildAtEnd(&probe.root, CtxLineStart, 0);
    while (probe.current && !probe.probeDone) {
        const char *bytes;
        const int32_t held = probe.cursor.View(probe.pos, bytes);
        if (held < 4 || !FastStep(probe, probe.current, bytes, held))
            Step(probe);
    }
    if (!probe.probeDone || probe.overLimit)
        return false;
    outcome = probe.outcome;
    lineEnd = probe.decidedUntil;
    return true;
}

/// The current line made the tree reach its limit: lexes it again from its start, knowing
/// from a probe how it ends, so that its words and prerequisites are styled and freed as soon
/// as no step reads them; or, when the probe cannot tell or the line needs more even so,
/// without the limit, as any line. Styles already written are written again the same.
[[gnu::noinline]] void RelexLine(MakeLexState &state) {
    const int32_t lineStart = LineStart(state);
    LineOutcome outcome;
    int32_t lineEnd = -1;
    const bool decided = state.decidedUntil <= lineStart && ProbeLine(state, lineStart, outcome, lineEnd);
    state.overLimit = false;
    if (decided) {
        state.outcome = outcome;
        state.decidedUntil = lineEnd;
    } else {
        state.decidedUntil = -1;
        state.limitLifted = true;
    }
    state.root.firstChild = nullptr;
    state.root.lastChild = nullptr;
    state.tree.ReleaseAll();
    state.repeats.clear();
    state.root.start = lineStart;
    state.root.length = 0;
    state.pos = lineStart;
    state.runsFrom = -1;
    state.settleAt = state.tree.Made() + (decided ? 0 : MakeLexState::settleEvery);
    state.lineLevel = 0;
    state.continuations = 0;
    state.atEnd = false;
    state.tokenKind = TokNone;
    state.tokenLength = 0;
    // A line lexed knowing its end saves no state to resume from: those would hold styles of
    // text that a later edit after them may change.
    state.checkpoints.Clear();
    state.checkpointsOf = -1;
    state.checkpointsFailed = false;
    state.resume = ResumeContext();
    state.nextBoundary = BoundaryAfter(lineStart, state.lexer->checkpointSpacing);
    state.current = state.tree.OpenChildAtEnd(&state.root, CtxLineStart, 0);
    // One step, so that the loop does not take the line for a fresh one: its fast forms and
    // its record were tried at its start already.
    if (state.current)
        StepInLine(state);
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

namespace {

/// The steps of a pass until it is done or no node could be made: one flattened loop.
__attribute__((flatten)) void RunSteps(MakeLexState &state) {
    LexRequest &request = *state.request;
    while (state.current && !request.done) {
        const char *bytes;
        int32_t held = state.cursor.View(state.pos, bytes);
        MakeNode *current = state.current;
        if (current->start == state.pos && current->kind == CtxLineStart && !current->firstChild &&
            held > 0 && (LexFastLine(state, bytes, held) || RestyleKeptLine(state))) {
            // The line is styled; the fresh line node moves on to the next one.
            current->start = state.pos;
            state.root.start = state.pos;
            continue;
        }
        if (state.pos + held > state.nextBoundary) {
            if (AtBoundary(state))
                continue;
            held = state.cursor.View(state.pos, bytes);
        }
        if (held < 4 || !FastStep(state, state.current, bytes, held))
            Step(state);
    }
}

}  // namespace

void RunPass(MakeLexState &state) {
    LexRequest &request = *state.request;
    request.RestartAt(state.pos);
    InitLineState(state);
    state.current = state.tree.OpenChildAtEnd(&state.root, CtxLineStart, 0);
    state.nextBoundary = BoundaryAfter(state.pos, state.lexer->checkpointSpacing);
    // A line that made the tree reach its limit is lexed again, and the pass goes on.
    for (;;) {
        RunSteps(state);
        if (state.current || !state.overLimit)
            break;
        RelexLine(state);
    }
    FlushFoldLevels(state);
    WriteEmptyLastLine(state);
}

void MakeLexer::DoLex(LexRequest &request) {
    int32_t restart = FindRestartLine(request, request.rangeStart);
    if (fold && restart > 0)
        restart = FindRestartLine(request, restart - 1);  // one logical line more, for its fold level
    // The root and every node still open are destroyed with the state, unstyled.
    lineRecord.Check(request.accessor.document, *this);
    MakeLexState state(request, *this, restart);
    state.record = &lineRecord;
    state.shortestKeptLine = shortestKeptLine;
    RunPass(state);  // it resets the line state for the restart line itself
}

}  // namespace make
