#include "MibPass.h"

#include <cstring>

#include "LexRequest.h"
#include "LineStart.h"
#include "MibContextMachine.h"
#include "MibKinds.h"
#include "MibLexState.h"
#include "MibLexer.h"
#include "MibRestartTable.h"
#include "MibResume.h"
#include "ScanCursor.h"

namespace mib {

namespace {

bool IsLineEnd(char ch) {
    return ch == '\n' || ch == '\r';
}

/// Updates what the line has held so far after a token other than a line end. A token
/// can begin with a blank only when blanks are not read with the token before them.
inline void TrackLine(MibLexState &state, bool blanksWithToken) {
    if (!state.blankLine && !state.commentLine)
        return;
    const int32_t kind = state.tokenKind;
    if (!blanksWithToken && (kind == TokChar || kind == TokStringChar) &&
        (state.ch == ' ' || state.ch == '\t'))
        return;
    if (kind == TokComment) {
        state.blankLine = false;
        return;
    }
    state.blankLine = false;
    state.commentLine = false;
    state.fold.CodeRead();
}

/// Stores the view of the window at the pass's position (`held` bytes at `bytes`) and its
/// byte, 0 outside the document.
inline void ReadBytes(MibLexState &state, const char *bytes, int32_t held) {
    state.bytes = bytes;
    state.held = held;
    state.ch = held > 0 ? bytes[0] : 0;
}

}  // namespace

const MibTokenReader mibTokenReader{mibTokenizers, true};

MibRestart FindRestart(MibRestartTable &restarts, LexRequest &request) {
    IDocument *document = request.accessor.document;
    if (!restarts.restartPoints)
        return MibRestart{0, document->LineFromPosition(0), false};
    // A point inside a line serves only a range that begins on a later line: that line
    // was read whole by the pass that wrote its level, and this pass leaves the level as
    // it is.
    int32_t index = restarts.Find(request.rangeStart);
    int32_t rangeLine = -1;
    MibRestart restart{};
    for (;;) {
        restart.position = restarts.restartPoints[index];
        restart.line = document->LineFromPosition(restart.position);
        restart.insideLine =
            restart.position > 0 && !IsLineEnd(request.accessor.CharAt(restart.position - 1, '\n'));
        if (!restart.insideLine)
            break;
        if (rangeLine < 0)
            rangeLine = document->LineFromPosition(request.rangeStart);
        if (rangeLine > restart.line)
            break;
        index--;
    }
    restarts.CutBack(index);
    return restart;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

/// Ends the line whose line end of `length` bytes is at `at`, which a ReadLines function
/// read, as the line end's token would: the innermost node takes it in and the line's
/// level is written.
inline void EndReadLine(MibLexState &state, int32_t at, int32_t length) {
    state.position = at;
    state.tokenKind = TokLineEnd;
    state.tokenLength = length;
    state.tokenEnd = at + length;
    state.current->length = state.tokenEnd - state.current->start;
    EndLine(state);
    state.current->length = state.tokenEnd - state.current->start;
    state.blankLine = true;
    state.commentLine = true;
    state.position = state.tokenEnd;
}

/// At a line start where the last child of the innermost node (CommentLinesMayFollow) is a
/// run of comments that the comments to come join: reads on over every line that holds
/// only blanks and comments and whose line end ends at `bound` at the latest, as the token
/// loop would (the run and the node take in the line, its level is written, the line is
/// counted), and stops at the first other line, at the end of the document, or once the
/// line end emits the tree. Returns the position reached, a line start.
[[gnu::noinline]] int32_t ReadCommentLines(MibLexState &state, int32_t bound) {
    MibNode *parent = state.current;
    MibNode *run = parent->lastChild;
    ScanCursor &cursor = state.cursor;
    const int32_t documentLength = state.documentLength;
    int32_t position = state.position;
    // A comment joins the run only with nothing but blanks and line ends before it.
    if (!OnlyBlanksBetween(cursor, run->End(), position))
        return position;
    for (;;) {
        int32_t at = position;
        int32_t commentEnd = -1;
        for (;;) {
            while (at < documentLength && IsBlank(cursor.At(at, 0)))
                at++;
            if (at + 1 >= documentLength || cursor.At(at, 0) != '-' || cursor.At(at + 1, 0) != '-')
                break;
            at = commentEnd = CommentEnd(cursor, at, documentLength);
        }
        const char c = at < documentLength ? cursor.At(at, 0) : 0;
        if (c != '\n' && c != '\r')
            return position;
        const int32_t lineEnd = at + (c == '\r' && cursor.At(at + 1, 0) == '\n' ? 2 : 1);
        if (lineEnd > bound)
            return position;
        if (commentEnd >= 0) {
            run->length = commentEnd - run->start;
            state.blankLine = false;
        }
        EndReadLine(state, at, lineEnd - at);
        position = state.position;
        if (state.current != parent || parent->lastChild != run)
            return position;
    }
}

/// At a line start inside a string (the innermost node): reads on over every line that
/// neither holds a quotation mark nor "::=" where that ends a string, nor is blank where a
/// blank line ends one, and whose line end ends at `bound` at the latest, as the token loop
/// would (the string takes in the line, its level is written, the line is counted). Stops
/// at the first other line, at the end of the document, or once a line end emits the tree.
/// Returns the position reached, a line start.
[[gnu::noinline]] int32_t ReadStringLines(MibLexState &state, int32_t bound) {
    MibNode *string = state.current;
    ScanCursor &cursor = state.cursor;
    const int32_t documentLength = state.documentLength;
    const bool blankLineEnds = state.lexer->stringHelperMode == 1;
    const bool assignEnds = state.lexer->stringHelperMode == 2;
    int32_t position = state.position;
    for (;;) {
        // A line that goes on past the read window is left to the tokens.
        const char *bytes = nullptr;
        const int32_t held = position < documentLength ? cursor.View(position, bytes) : 0;
        const int32_t text = ScanCursor::BlanksAt(bytes, held);
        int32_t k = text;
        for (;;) {
            k += ScanCursor::FindAnyOf(bytes + k, held - k, '"', '\r', '\n', ':', ':');
            if (k + 2 >= held)
                return position;
            if (bytes[k] != ':')
                break;
            if (assignEnds && bytes[k + 1] == ':' && bytes[k + 2] == '=')
                return position;
            k++;
        }
        if (bytes[k] == '"' || (text == k && blankLineEnds))
            return position;
        const int32_t length = bytes[k] == '\r' && bytes[k + 1] == '\n' ? 2 : 1;
        const int32_t at = position + k;
        if (at + length > bound)
            return position;
        if (text < k) {
            // As the first token of the line that is no blank.
            state.blankLine = false;
            state.commentLine = false;
            state.fold.CodeRead();
        }
        EndReadLine(state, at, length);
        position = state.position;
        if (state.current != string)
            return position;
    }
}

/// Whether a node of `kind`, innermost, has its line ends, blanks and comments read as at
/// the top level: the root, an object identifier value and an import or export list.
inline bool ReadsCommentsAsTheTopLevel(int32_t kind) {
    return kind == CtxRoot || kind == CtxOidValue || kind == CtxSymbolList;
}

/// Whether the innermost node's last child is a run of comments that the comments to come join (a
/// word waits before them), so that ReadCommentLines may read on at a line start.
inline bool CommentLinesMayFollow(const MibLexState &state) {
    const MibNode *current = state.current;
    const MibNode *last = current->lastChild;
    return last && last->kind == CtxCommentRun && ReadsCommentsAsTheTopLevel(current->kind) &&
           state.root.start <= state.lastSettle;
}

/// The token loop of RunPass; `tokenize` reads the token at the state's position.
template <bool readsCommentLines, class Tokenize>
void RunTokens(MibLexState &state, bool blanksWithToken, bool insideLine, Tokenize tokenize) {
    LexRequest &request = *state.request;
    // An empty range (only possible at a restart point) asks for nothing.
    if (request.rangeLength <= 0)
        return;
    // Once the range is styled the pass still finishes the line it is in, so that the
    // level of every line it has begun is written (the next pass may begin after it). The
    // empty line after a final line end is finished too: it holds no byte, so no range
    // reaches it, yet its level must follow the line before it rather than stay stale.
    bool atLineStart = !insideLine;
    // A pass can only end at a line start: that is tested first.
    const auto finished = [&] {
        return atLineStart && request.done && state.position < state.documentLength;
    };
    // The editor's next window begins at the start of the line where this range ends: the
    // state there is kept for it.
    IDocument *document = request.accessor.document;
    const int32_t rangeEnd = request.RangeEnd();
    int32_t windowLine = LineStartAbove(document, rangeEnd, 0);
    // Past the range's end, inside an open definition, each line start settles what it can,
    // so that the pass ends soon after the range is styled; not once the name of the object
    // being defined, which may still become a table name, holds everything after it.
    int32_t settledAt = -1;
    bool settlingStuck = false;
    // A settling styles up to the first node it keeps, which only a new node or a close
    // can change: with neither since the last one, the next line start settles nothing
    // more (a word followed by megabytes of comment lines adds no node).
    int32_t madeAtSettle = -1;
    const MibNode *currentAtSettle = nullptr;
    // The first position at which any of the tests below can hold: until then a step costs
    // one comparison. (The range is styled only once the pass has read past its end.)
    const auto nextTest = [&] {
        const int32_t at = state.nextSettle < rangeEnd ? state.nextSettle : rangeEnd;
        return windowLine >= state.position && windowLine < at ? windowLine : at;
    };
    int32_t testAt = nextTest();
    while (state.current) {
        if (state.position >= testAt) {
            if (atLineStart && state.position == windowLine) {
                windowLine = -1;
                settledAt = state.position;
                SettleAndSave(state, true, true);
                testAt = nextTest();
                continue;
            }
            if (finished())
                break;
            if (atLineStart && !request.done && !settlingStuck && state.position >= rangeEnd &&
                state.position != settledAt && state.root.firstChild &&
                (state.tree.Made() != madeAtSettle || state.current != currentAtSettle)) {
                settledAt = state.position;
                const int32_t styled = SettleAndSave(state, true);
                settlingStuck = state.definedObject && styled <= state.definedObject->start;
                madeAtSettle = state.tree.Made();
                currentAtSettle = state.current;
                testAt = nextTest();
                continue;
            }
            if (state.position >= state.nextSettle) {
                // The settling may style the end of the range: the tests come again.
                SettleAndSave(state, atLineStart);
                testAt = nextTest();
                continue;
            }
            testAt = nextTest();
            if (readsCommentLines && atLineStart &&
                (state.current->kind == CtxString || __builtin_expect(CommentLinesMayFollow(state), 0))) {
                // Lines inside a string, or of nothing but comments after a word that waits:
                // read without tokens, up to where the next test may hold, where the tests come
                // again.
                int32_t bound = state.nextSettle;
                if (state.position < rangeEnd && rangeEnd < bound)
                    bound = rangeEnd;
                if (windowLine > state.position && windowLine < bound)
                    bound = windowLine;
                const int32_t from = state.position;
                const int32_t reached = state.current->kind == CtxString ? ReadStringLines(state, bound)
                                                                         : ReadCommentLines(state, bound);
                if (reached > from)
                    continue;
            }
        }
        state.contextKind = state.current->kind;
        const char *bytes = nullptr;
        int32_t held = state.position < state.documentLength ? state.cursor.View(state.position, bytes) : 0;
        if (blanksWithToken && held > 0 && (bytes[0] == ' ' || bytes[0] == '\t')) {
            // Blanks are read with the token before them: in every context a blank changes
            // nothing but the extent of the innermost node. (At the pass's start they would
            // be read as one plain token, with the same effect.)
            const int32_t k = ScanCursor::BlanksAt(bytes, held);
            int32_t end = state.position + k;
            if (k < held) {
                bytes += k;
                held -= k;
            } else {
                end = state.cursor.SkipBlanks(end, state.documentLength);
                held = end < state.documentLength ? state.cursor.View(end, bytes) : 0;
            }
            state.position = end;
            state.current->length = end - state.current->start;
        }
        ReadBytes(state, bytes, held);
        tokenize(state);
        state.tokenEnd = state.position + state.tokenLength;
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
            // Where a tree holds a run of comments, the lines to come may be read without
            // tokens: the tests at the loop's top look (a tree without runs asks nothing more).
            if (readsCommentLines &&
                (state.current->kind == CtxString ||
                 (__builtin_expect(state.tree.mayStyleItself, 0) && CommentLinesMayFollow(state))))
                testAt = state.tokenEnd;
        } else {
            TrackLine(state, blanksWithToken);
            atLineStart = false;
        }
        state.position = state.tokenEnd;
    }
}

/// The pass of the lexer's own tokenizers, chosen by a switch so that they, the context
/// machine and the emission are all inlined into the loop.
__attribute__((flatten)) void RunOwnTokens(MibLexState &state, bool insideLine) {
    RunTokens<true>(state, true, insideLine, [](MibLexState &s) { TokenizeInContext(s); });
}

}  // namespace

void RunPass(MibLexState &state, const MibTokenReader &reader, bool insideLine) {
    if (reader.tokenizers == mibTokenizers && reader.blanksWithToken) {
        RunOwnTokens(state, insideLine);
        return;
    }
    RunTokens<false>(state, reader.blanksWithToken, insideLine, [&reader](MibLexState &s) {
        s.chNext = ByteAfter(s, 1);
        s.chNext2 = ByteAfter(s, 2);
        // Reading those may have moved the window: the view is taken again.
        s.held = s.position < s.documentLength ? s.cursor.View(s.position, s.bytes) : 0;
        const int32_t kind = s.contextKind;
        reader.tokenizers[kind >= 0 && kind < mibContextCount ? kind : int32_t(CtxRoot)](s);
    });
}

void MibLexer::DoLex(LexRequest &request) {
    if (request.accessor.document != styledDocument) {
        // What was learned of one document says nothing of another.
        if (styledDocument) {
            restarts.Reset();
            resumePoints.Clear();
        }
        styledDocument = request.accessor.document;
        styledEnd = 0;
    }
    // The editor asks from its styled position on, which is at most where this lexer's
    // last pass stopped styling: what lies before was styled by this lexer's passes since
    // its text last changed. A host that asks from further on is told nothing is kept.
    if (request.rangeStart <= styledEnd)
        request.stylesKeptBefore = request.rangeStart;
    LexRange(request);
    if (request.rangeLength > 0)
        styledEnd = int32_t(request.accessor.segmentStart);
}

void MibLexer::LexRange(LexRequest &request) {
    const MibRestart restart = FindRestart(restarts, request);
    const MibResumePoint *point = resumePoints.Find(request.rangeStart);
    if (point && (point->position > request.accessor.documentLength ||
                  request.accessor.document->LineFromPosition(point->position) != point->line)) {
        // The text before the state changed without a request from before the change, as
        // the editor always makes: none of the states can be trusted.
        resumePoints.Clear();
        point = nullptr;
    }
    if (point && point->position >= restart.position) {
        // Inside an open definition: the pass goes on with the state saved there, and
        // styles again what its tree still holds.
        MibLexState state(request, this, point->styledTo);
        if (!RestoreState(state, *point, resumePoints.NodesOf(*point))) {
            request.rangeLength = 0;
            return;
        }
        request.RestartAt(point->styledTo);
        const MibNode *open = state.current;
        if (open->kind == CtxString && request.stylesKeptBefore > open->start) {
            // A string's bytes keep its style whatever follows: those before the editor's
            // range, which an earlier pass styled, are not sent again.
            request.accessor.KeepRun(open->start, char(StyleString), request.stylesKeptBefore);
        }
        RunPass(state, mibTokenReader, !point->atLineStart);
        return;
    }
    MibLexState state(request, this, restart.position);
    state.line = restart.line;
    if (restart.insideLine) {
        // The line already held the token that ended the tree before the point.
        state.keptLevelLine = restart.line;
        state.blankLine = false;
        state.commentLine = false;
    }
    request.RestartAt(restart.position);
    RunPass(state, mibTokenReader, restart.insideLine);
}

}  // namespace mib
