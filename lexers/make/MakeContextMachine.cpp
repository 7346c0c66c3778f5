#include "MakeContextMachine.h"

#include <cstring>

#include "LexRequest.h"
#include "MakeLexer.h"
#include "MakeLineRecord.h"
#include "MakeNodeText.h"
#include "MakeRepeatedFrames.h"
#include "MakeResume.h"
#include "MakeStyleSinks.h"

namespace make {

namespace {

bool IsReference(int32_t kind) {
    return kind == CtxParenRef || kind == CtxBraceRef;
}

/// Sets the node's length so that it ends at `end`.
void ExtendTo(MakeNode *node, int32_t end) {
    node->length = end - node->start;
}

/// Contexts that end only with their line (or give way to a comment that does): the node
/// they hang under never becomes current again.
bool EndsWithTheLine(int32_t kind) {
    return kind == CtxAssignValue || kind == CtxRecipe || kind == CtxComment || kind == CtxIncludeArg;
}

/// Whether an open node on the way to `current` has a style, and children before its open one,
/// that no later text can change: a context whose kind stays, or one that is never current
/// again, with no word open below it (a word's end may still change the words before it).
bool Settled(const MakeNode *node, const MakeNode *current) {
    const MakeNode *below = node == current ? nullptr : node->lastChild;
    if (below && below->kind == CtxWord)
        return false;
    switch (node->kind) {
        case CtxAssignValue:
        case CtxRecipe:
        case CtxComment:
        case CtxIncludeArg:
        case CtxPrereqPatterns:
        case CtxDirectiveLine:
        case CtxNmakeLine:
            return true;
        case CtxLineStart:
        case CtxPlainLine:
            return below && EndsWithTheLine(below->kind);
        default:  // references and their names wait for their line's end
            return false;
    }
}

/// A "(" or "{" inside a function call counts; the matching closer ends the reference
/// once the count drops to 0, and its parent becomes current.
MakeNode *OnOpener(MakeNode *current, int32_t referenceKind) {
    if (current->kind == referenceKind && current->inFunctionCall)
        current->nesting++;
    return current;
}

/// The nearest reference above `node`, which closes, holds no reference open any more; a
/// repeated one gets its copy above it back first. False when that could not be made.
bool CloseInnerReference(MakeLexState &state, MakeNode *node) {
    for (MakeNode *up = node->Parent(); up; up = up->Parent()) {
        if (IsReference(up->kind)) {
            if (up->repeated && !UnfoldRepeatedFrame(state, up))
                return false;
            up->innerOpen = false;
            return true;
        }
    }
    return true;
}

MakeNode *OnCloser(MakeLexState &state, MakeNode *current, int32_t referenceKind, int32_t tokenEnd) {
    if (current->kind != referenceKind)
        return current;
    current->nesting--;
    if (current->nesting > 0)
        return current;
    if (!CloseInnerReference(state, current))
        return nullptr;
    ExtendTo(current, tokenEnd);
    MakeNode *up = current->Parent();
    ExtendTo(up, tokenEnd);
    return up;
}

/// A "#" is text inside recipes and comments and starts a comment anywhere else. A comment
/// after a reference hangs in what holds the reference, which must be real.
MakeNode *OnHash(MakeLexState &state, MakeNode *current) {
    if (current->kind == CtxRecipe || current->kind == CtxComment || current->inRecipeOrComment)
        return current;
    if (IsReference(current->kind)) {
        MakeNode *up = current->Parent();
        while (up && !IsReference(up->kind))
            up = up->Parent();
        if (up && up->repeated && !UnfoldRepeatedFrame(state, up))
            return nullptr;
    }
    return state.tree.OpenSiblingAtEnd(current, CtxComment, 1);
}

MakeNode *OnReference(MakeLexState &state, MakeNode *current, int32_t referenceKind) {
    if (state.tree.Made() >= state.settleAt && !EmitSettled(state, current))
        return nullptr;
    MakeNode *reference = state.tree.OpenChildAtEnd(current, referenceKind, 2);
    if (!reference)
        return nullptr;
    reference->nesting = 1;
    MarkEnclosingRef(reference, true);
    return state.tree.OpenChildAtEnd(reference, CtxRefName, 0);
}

MakeNode *OnNameEnd(MakeLexState &state, MakeNode *name, int32_t tokenEnd) {
    MakeNode *reference = name->Parent();
    if (state.cursor.TextInList(name->start, name->length, state.lexer->functionList)) {
        name->kind = CtxFunctionName;
        reference->inFunctionCall = true;
    } else if (!name->firstChild && state.lexer->varInIdent) {
        name->kind = CtxVariable;
    }
    ExtendTo(name, tokenEnd);
    ExtendTo(reference, tokenEnd);
    return reference;
}

MakeNode *OnAssignOp(MakeLexState &state, MakeNode *current, int32_t tokenEnd) {
    current->kind = CtxAssignOp;
    if (current->prevSibling)
        current->prevSibling->kind = CtxVariable;
    return state.tree.EndAndOpenSibling(current, tokenEnd, CtxAssignValue, 0);
}

MakeNode *OnColon(MakeLexState &state, MakeNode *current, int32_t tokenEnd) {
    const bool inWord = current->kind == CtxWord;
    const int32_t lineKind = inWord ? current->Parent()->kind : current->kind;
    switch (lineKind) {
        case CtxLineStart:
        case CtxPlainLine: {
            // A rule: everything up to the colon names its targets.
            MakeNode *line = current;
            if (inWord) {
                ExtendTo(current, tokenEnd);
                line = current->Parent();
                ExtendTo(line, tokenEnd);
            }
            state.lineLevel = 0;
            line->kind = CtxRuleTargets;
            return state.tree.EndAndOpenSibling(line, tokenEnd, CtxPrerequisites, 0);
        }
        case CtxDirectiveLine:
            // The colon becomes a word of its own.
            if (!inWord && !state.tree.OpenChildAtEnd(current, CtxWord, state.tokenLength))
                return nullptr;
            return current;
        case CtxPrerequisites:
            // A static pattern rule.
            current->kind = CtxTargetPattern;
            return state.tree.EndAndOpenSibling(current, tokenEnd, CtxPrereqPatterns, 0);
        default:
            return current;
    }
}

/// A probe at the end of its line: what the line node and the prerequisites became, which
/// no step of the probe unlinks from the root. The probe styles nothing and stops.
[[gnu::noinline]] void EndProbe(MakeLexState &state, int32_t tokenEnd) {
    LineOutcome outcome;
    for (const MakeNode *node = state.root.firstChild; node; node = node->nextSibling) {
        if (node->kind == CtxRuleTargets)
            outcome.rule = true;
        else if (node->kind == CtxTargetPattern)
            outcome.pattern = true;
    }
    state.outcome = outcome;
    state.decidedUntil = tokenEnd;
    state.probeDone = true;
}

/// Emits a long line and keeps its styles and fold facts in the lexer's line record; false
/// when a node its emission needs could not be made.
bool EmitAndKeep(MakeLexState &state, int32_t tokenEnd) {
    if (state.probing) {
        EndProbe(state, tokenEnd);
        return true;
    }
    const MakeNode *first = state.root.firstChild;
    const bool blank = first && (first->kind == CtxLineStart || first->kind == CtxTabLine);
    const int32_t level = state.lineLevel;
    const int32_t continuations = state.continuations;
    const int32_t start = LineStart(state);
    FlushFoldLevels(state);
    StyleRuns &runs = state.lineRuns;
    if (state.runsFrom < 0)
        runs.Reset(start, MakeLineRecord::mostRuns);
    KeepingSink sink{*state.request, runs};
    if (!EmitRepeatedFrames(state, sink)) {
        state.record->Clear();
        return false;
    }
    state.tree.EmitAndRelease(&state.root, sink, *state.lexer);
    if (runs.Failed() || runs.ends.empty() || runs.ends.back() != tokenEnd) {
        state.record->Clear();
        return true;
    }
    if (state.checkpointsOf != start)
        state.checkpoints.Clear();  // another line's
    state.record->Keep(state.request->accessor.document, *state.lexer, start, tokenEnd, state.atEnd, runs,
                       level, continuations, blank, state.checkpoints);
    state.checkpointsOf = -1;
    return true;
}

MakeNode *OnLineEnd(MakeLexState &state, MakeNode *current, int32_t tokenEnd) {
    ExtendTo(current, tokenEnd);
    state.resume.active = false;
    if (state.record && tokenEnd - LineStart(state) >= state.shortestKeptLine) {
        if (!EmitAndKeep(state, tokenEnd))
            return nullptr;
    } else {
        FlushFoldLevels(state);
        state.tree.EmitAndRelease(&state.root, *state.request, *state.lexer);
    }
    state.runsFrom = -1;
    state.settleAt = state.tree.Made() + MakeLexState::settleEvery;
    MakeNode *line = state.tree.OpenChildAtEnd(&state.root, CtxLineStart, 0);
    if (state.atEnd)
        state.request->done = true;
    state.continuations = 0;
    return line;
}

MakeNode *OnChar(MakeLexState &state, MakeNode *current, int32_t tokenEnd) {
    switch (state.ch) {
        case '\t':
            if (current->kind == CtxLineStart && current->length == 0)
                current->kind = CtxTabLine;
            return current;
        case '#':
            return OnHash(state, current);
        case '(':
            return OnOpener(current, CtxParenRef);
        case ')':
            return OnCloser(state, current, CtxParenRef, tokenEnd);
        case '{':
            return OnOpener(current, CtxBraceRef);
        case '}':
            return OnCloser(state, current, CtxBraceRef, tokenEnd);
        case ';':
            if (current->kind == CtxPrerequisites || current->kind == CtxPrereqPatterns)
                return state.tree.OpenSiblingAtEnd(current, CtxRecipe, 1);
            return current;
        default:
            return current;
    }
}

}  // namespace

namespace {

/// Frees, in a probe, what no later step of the line reads: on the way from the root to the
/// current node, every node's children but its last two (a word reads the one before it).
/// Nothing is styled and no node moves, so the steps go on as they would with them.
[[gnu::noinline]] void ReleaseUnread(MakeLexState &state) {
    for (MakeNode *node = state.root.lastChild; node; node = node->lastChild) {
        MakeNode *last = node->lastChild;
        if (last && last->prevSibling)
            state.tree.ReleaseBefore(node, last->prevSibling);
    }
}

/// The style the line node or the prerequisites `node` has once its line has ended, as the
/// line's probe found it ends.
int FinalStyle(const MakeLexState &state, const MakeNode *node) {
    switch (node->kind) {
        case CtxLineStart:
        case CtxPlainLine:
            if (state.outcome.rule)
                return StyleTarget;
            break;
        case CtxPrerequisites:
            if (state.outcome.pattern)
                return StyleTargetPattern;
            break;
        default:
            break;
    }
    return node->StyleOf(*state.lexer);
}

/// Whether the tree holds no more nodes than a line may; sets `overLimit` when it does.
[[gnu::noinline]] bool WithinLimit(MakeLexState &state) {
    if (state.limitLifted || state.tree.InUse() <= state.lexer->lineNodeLimit)
        return true;
    state.overLimit = true;
    return false;
}

/// How many node creations apart a probe, or a pass in a line a probe read, frees what it may:
/// often enough that the nodes in between fit well under the tree's limit.
int32_t DecidedSettleEvery(const MakeLexState &state) {
    const size_t quarter = state.lexer->lineNodeLimit / 4;
    return quarter < size_t(MakeLexState::settleEvery) ? int32_t(quarter) + 1 : MakeLexState::settleEvery;
}

/// In a line whose outcome is known: styles the children of the root's last child (the line
/// node or the prerequisites) but its last two, which no step reads any more, and what comes
/// before them, with the styles the line's emission at its end gives them, and frees them.
[[gnu::noinline]] void EmitDecided(MakeLexState &state) {
    MakeNode *line = state.root.lastChild;
    if (!line || !line->lastChild || !line->lastChild->prevSibling)
        return;
    MakeNode *keep = line->lastChild->prevSibling;
    if (keep == line->firstChild)
        return;
    const MakeNode *first = state.root.firstChild;
    if (first != line && (first->kind == CtxLineStart || first->kind == CtxTabLine))
        return;  // the line's blankness is read from its first node at its end
    const MakeLexer &lexer = *state.lexer;
    state.root.emitStyle = state.root.StyleOf(lexer);
    line->emitStyle = FinalStyle(state, line);
    if (state.runsFrom < 0) {
        state.runsFrom = state.root.start;
        state.lineRuns.Reset(state.runsFrom, MakeLineRecord::mostRuns);
    }
    EarlySink sink{*state.request, state.lineRuns};
    state.tree.EmitBefore(&state.root, line, state.pos, sink, lexer);
    state.tree.EmitBefore(line, keep, state.pos, sink, lexer);
    const int32_t rootEnd = state.root.End();
    state.root.start = line->start;
    state.root.length = rootEnd - line->start;
}

/// Emits the text of the line that no later text can restyle, and frees its nodes, so that a
/// long line of references holds only what is still open: the path of settled open nodes from
/// the root, each with its children before its open one (or, at the current node, all of
/// them up to the position, but for the last one in a line whose words look back).
void EmitSettledPath(MakeLexState &state, MakeNode *current) {
    const MakeNode *first = state.root.firstChild;
    if (!first || (first != current && first->nextSibling &&
                   (first->kind == CtxLineStart || first->kind == CtxTabLine)))
        return;  // the line's blankness is read from its first node at its end
    constexpr int most = 8;
    MakeNode *path[most];
    int count = 0;
    MakeNode *stop = nullptr;
    for (MakeNode *node = &state.root;;) {
        path[count++] = node;
        if (node == current) {
            if (node->kind == CtxDirectiveLine || node->kind == CtxNmakeLine)
                stop = node->lastChild;
            break;
        }
        MakeNode *below = node->lastChild;
        if (!below || count == most || !Settled(below, current)) {
            stop = below;
            break;
        }
        node = below;
    }
    if (count == 1 && (!stop || stop == state.root.firstChild))
        return;  // nothing settled but the root
    const MakeLexer &lexer = *state.lexer;
    for (int k = 0; k < count; k++)
        path[k]->emitStyle = path[k]->StyleOf(lexer);
    if (state.runsFrom < 0) {
        state.runsFrom = state.root.start;
        state.lineRuns.Reset(state.runsFrom, MakeLineRecord::mostRuns);
    }
    EarlySink sink{*state.request, state.lineRuns};
    for (int k = 0; k < count; k++)
        state.tree.EmitBefore(path[k], k + 1 < count ? path[k + 1] : stop, state.pos, sink, lexer);
}

}  // namespace

bool EmitSettled(MakeLexState &state, MakeNode *current) {
    state.settleAt = state.tree.Made() + MakeLexState::settleEvery;
    FoldRepeatedFrames(state, current);
    if (state.probing) {
        ReleaseUnread(state);
        state.settleAt = state.tree.Made() + DecidedSettleEvery(state);
    } else {
        EmitSettledPath(state, current);
        if (state.pos < state.decidedUntil) {
            EmitDecided(state);
            state.settleAt = state.tree.Made() + DecidedSettleEvery(state);
        }
    }
    return WithinLimit(state);
}

void MarkEnclosingRef(MakeNode *node, bool value) {
    for (MakeNode *up = node->Parent(); up; up = up->Parent()) {
        if (IsReference(up->kind)) {
            up->innerOpen = value;
            return;
        }
    }
}

MakeNode *ClassifyWord(MakeLexState &state, MakeNode *word) {
    const MakeLexer &lexer = *state.lexer;
    MakeNode *line = word->Parent();
    switch (line->kind) {
        case CtxLineStart:
        case CtxDirectiveLine: {
            // The text as a copy would hold it; copied only for a directive.
            if (state.cursor.TextInList(word->start, word->length, lexer.directiveList, directiveTextSize)) {
                char text[directiveTextSize];
                TokenText(state, word, text, sizeof text);
                line->kind = CtxDirectiveLine;
                if (std::strcmp(text, "vpath") == 0)
                    word->kind = CtxVpath;
                else if (lexer.includeList.InList(text))
                    word->kind = CtxInclude;
                else
                    word->kind = CtxDirective;
                return line;
            }
            if (line->kind == CtxLineStart) {
                line->kind = CtxPlainLine;
                return line;
            }
            const MakeNode *previous = word->prevSibling;
            if (!previous)
                return line;
            if (previous->kind == CtxDirective &&
                state.cursor.TextInList(previous->start, previous->length, lexer.variableDirectiveList,
                                        wordTextSize)) {
                word->kind = CtxVariable;
            } else if (previous->kind == CtxVpath) {
                word->kind = CtxVpathArg;
            } else if (previous->kind == CtxInclude) {
                // The rest of the logical line is the file part.
                word->kind = CtxIncludeArg;
                return word;
            }
            return line;
        }
        case CtxNmakeLine: {
            if (word->prevSibling && word->prevSibling->kind == CtxInclude) {
                word->kind = CtxIncludeArg;
                return word;
            }
            char text[64];
            TokenTextLower(state, word, text);
            if (lexer.nmakeList.InList(text))
                word->kind = std::strcmp(text, "include") == 0 ? CtxInclude : CtxDirective;
            return line;
        }
        default:  // later words of a plain line are not classified
            return line;
    }
}

MakeNode *ApplyToken(MakeLexState &state, MakeNode *current) {
    const int32_t tokenEnd = state.pos + state.tokenLength;
    MakeNode *next = current;
    switch (state.tokenKind) {
        case TokChar:
            next = OnChar(state, current, tokenEnd);
            break;
        case TokLineEnd:
            next = OnLineEnd(state, current, tokenEnd);
            break;
        case TokContinuation:
            state.continuations++;
            break;
        case TokBadContinuation:
            if (!state.tree.OpenChildAtEnd(current, CtxBadContinuation, state.tokenLength))
                return nullptr;
            break;
        case TokWordStart:
            next = state.tree.OpenChildAtEnd(current, CtxWord, 0);
            break;
        case TokWordEnd:
            ExtendTo(current, tokenEnd);
            next = ClassifyWord(state, current);
            break;
        case TokNameEnd:
            next = OnNameEnd(state, current, tokenEnd);
            break;
        case TokParenRef:
            next = OnReference(state, current, CtxParenRef);
            break;
        case TokBraceRef:
            next = OnReference(state, current, CtxBraceRef);
            break;
        case TokNmakeMark:
            current->kind = CtxNmakeLine;
            break;
        case TokRecipeStart:
            current->kind = CtxRecipe;
            state.lineLevel = 2;
            break;
        case TokAssignOp:
            next = OnAssignOp(state, current, tokenEnd);
            break;
        case TokColon:
        case TokDoubleColon:
            next = OnColon(state, current, tokenEnd);
            break;
        case TokDollarChar:
            if (state.tree.Made() >= state.settleAt && !EmitSettled(state, current))
                return nullptr;
            if (!state.tree.OpenChildAtEnd(current, CtxDollarChar, state.tokenLength))
                return nullptr;
            break;
        default:  // TokRun, TokDollarDollar, TokEscape: text of the current node
            break;
    }
    if (next)
        ExtendTo(next, tokenEnd);
    return next;
}

}  // namespace make
