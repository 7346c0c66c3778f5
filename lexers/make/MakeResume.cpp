#include "MakeResume.h"

#include <algorithm>
#include <new>

#include "LexRequest.h"
#include "MakeContextMachine.h"
#include "MakeLexer.h"
#include "MakeLineRecord.h"

namespace make {

namespace {

constexpr uint8_t flagFunctionCall = 1;
constexpr uint8_t flagInnerOpen = 2;
constexpr uint8_t flagRecipeOrComment = 4;

uint8_t FlagsOf(const MakeNode *node) {
    return uint8_t((node->inFunctionCall ? flagFunctionCall : 0) | (node->innerOpen ? flagInnerOpen : 0) |
                   (node->inRecipeOrComment ? flagRecipeOrComment : 0));
}

/// The nodes below the root in preorder, at most `mostSavedNodes`, and the index of the
/// current one among them; false when there are more or the current one is not there.
bool Collect(MakeLexState &state, MakeNode **nodes, int32_t &count, int32_t &current) {
    count = 0;
    current = -1;
    MakeNode *root = &state.root;
    for (MakeNode *node = root->firstChild; node;) {
        if (count == mostSavedNodes)
            return false;
        if (node == state.current)
            current = count;
        nodes[count++] = node;
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        while (node != root && !node->nextSibling)
            node = node->parent;
        node = node == root ? nullptr : node->nextSibling;
    }
    return current >= 0;
}

/// Whether the step that ended at `position` may have been decided by the bytes from there
/// on: what follows a backslash (a continuation, an escape, or blanks and a line end), "$",
/// ":", "+" or "?" makes their token, and an LF joins a CR before it. A state saved there
/// would not follow from the text before it alone.
bool LooksAhead(MakeLexState &state, int32_t position) {
    const char before = state.cursor.At(position - 1, 0);
    switch (before) {
        case '\\':
        case '$':
        case ':':
        case '+':
        case '?':
        case '\r':
            return true;
        default:
            break;
    }
    // Blanks a backslash began were read on to what follows them.
    constexpr int32_t mostBlanks = 256;
    int32_t at = position - 1;
    while (at >= 0 && (state.cursor.At(at, 0) == ' ' || state.cursor.At(at, 0) == '\t')) {
        if (position - at > mostBlanks)
            return true;
        at--;
    }
    return at < position - 1 && state.cursor.At(at, 0) == '\\';
}

/// Appends the pass's state to the nodes of `list` and describes it in `saved`; false, with
/// nothing appended, when it is not one to save: after a step that looked ahead, with a
/// tree too big, with repeated references, or in a line lexed knowing how it ends. Out of memory, the
/// exception reaches the caller.
bool Save(MakeLexState &state, CheckpointList &list, SavedState &saved) {
    // A line lexed knowing how it ends has styled text early that an edit after it may
    // restyle: its states are not ones to go on from.
    if (state.atEnd || !state.current || state.lineRuns.Failed() || state.pos < state.decidedUntil ||
        !state.repeats.empty() || LooksAhead(state, state.pos))
        return false;
    MakeNode *nodes[mostSavedNodes];
    int32_t count;
    int32_t current;
    if (!Collect(state, nodes, count, current))
        return false;
    saved.rootStart = state.root.start;
    saved.rootLength = state.root.length;
    saved.current = current;
    saved.lineLevel = state.lineLevel;
    saved.continuations = state.continuations;
    saved.firstNode = int32_t(list.nodes.size());
    saved.nodeCount = count;
    saved.early = state.runsFrom >= 0;
    saved.styledTo =
        saved.early && !state.lineRuns.ends.empty() ? state.lineRuns.ends.back() : LineStart(state);
    for (int32_t i = 0; i < count; i++) {
        const MakeNode *node = nodes[i];
        int32_t parent = -1;
        for (int32_t k = i - 1; k >= 0 && parent < 0; k--) {
            if (nodes[k] == node->parent)
                parent = k;
        }
        list.nodes.push_back({parent, node->kind, node->start, node->length, node->nesting, FlagsOf(node)});
    }
    return true;
}

/// Puts the pass in the saved state at `position` of the recorded line: the tree rebuilt, the
/// line's fold facts back, and the text it had styled early styled again from the record. A
/// node that cannot be made ends the pass, as in any step.
void Restore(MakeLexState &state, const MakeLineRecord &record, const SavedState &saved, int32_t position) {
    const CheckpointList &list = record.checkpoints;
    state.root.firstChild = nullptr;
    state.root.lastChild = nullptr;
    state.tree.ReleaseAll();
    state.repeats.clear();
    state.root.start = saved.rootStart;
    state.root.length = saved.rootLength;
    state.current = nullptr;
    MakeNode *made[mostSavedNodes];
    for (int32_t i = 0; i < saved.nodeCount; i++) {
        const SavedNode &node = list.nodes[size_t(saved.firstNode + i)];
        MakeNode *parent = node.parent < 0 ? &state.root : made[node.parent];
        made[i] = state.tree.Append(parent, node.start, node.kind, node.length);
        if (!made[i])
            return;
        made[i]->nesting = node.nesting;
        made[i]->inFunctionCall = (node.flags & flagFunctionCall) != 0;
        made[i]->innerOpen = (node.flags & flagInnerOpen) != 0;
        made[i]->inRecipeOrComment = (node.flags & flagRecipeOrComment) != 0;
    }
    state.current = made[saved.current];
    state.pos = position;
    state.lineLevel = saved.lineLevel;
    state.continuations = saved.continuations;
    state.runsFrom = -1;
    if (saved.early) {
        // Styled as the pass styled it before it saved the state: the record's styles up
        // to where it had styled, which no later text changed.
        state.runsFrom = record.start;
        state.lineRuns.Reset(record.start, MakeLineRecord::mostRuns);
        LexRequest &request = *state.request;
        for (size_t k = 0; k < record.ends.size() && saved.styledTo > record.start; k++) {
            const int32_t end = record.ends[k] < saved.styledTo ? record.ends[k] : saved.styledTo;
            request.ColourEarly(end - 1, record.styles[k]);
            state.lineRuns.ColourTo(end - 1, record.styles[k]);
            if (end == saved.styledTo)
                break;
        }
    }
    state.settleAt = state.tree.Made() + MakeLexState::settleEvery;
    state.atEnd = false;
    state.tokenKind = TokNone;
    state.tokenLength = 0;
}

/// Whether the position `now` of the pass stands for the position `was` of the recorded
/// pass: the same before the edit, moved by the shift from the recorded checkpoint
/// `boundary` on. Between the two nothing corresponds.
bool Maps(const ResumeContext &resume, int32_t was, int32_t now, int32_t boundary) {
    if (was <= resume.same)
        return now == was;
    if (was >= boundary)
        return int64_t(now) == int64_t(was) + resume.shift;
    return false;
}

/// Kinds whose text no step reads, so that one may span the edit: the others (words,
/// names, directives) are read at their end.
bool MaySpan(int32_t kind) {
    switch (kind) {
        case CtxLineStart:
        case CtxPlainLine:
        case CtxDirectiveLine:
        case CtxNmakeLine:
        case CtxTabLine:
        case CtxRecipe:
        case CtxRuleTargets:
        case CtxPrerequisites:
        case CtxTargetPattern:
        case CtxPrereqPatterns:
        case CtxComment:
        case CtxParenRef:
        case CtxBraceRef:
        case CtxIncludeArg:
        case CtxAssignValue:
            return true;
        default:
            return false;
    }
}

/// Whether the pass's state `now` is the recorded state `was` at `boundary` with its
/// positions moved as the text was: then the pass goes on as the recorded one went on.
bool SameState(const ResumeContext &resume, const CheckpointList &wasList, const SavedState &was,
               const CheckpointList &nowList, const SavedState &now, int32_t boundary) {
    if (was.nodeCount != now.nodeCount || was.current != now.current || was.early != now.early ||
        was.lineLevel != now.lineLevel || was.continuations != now.continuations ||
        !Maps(resume, was.rootStart, now.rootStart, boundary) ||
        !Maps(resume, was.rootStart + was.rootLength, now.rootStart + now.rootLength, boundary) ||
        !Maps(resume, was.styledTo, now.styledTo, boundary))
        return false;
    for (int32_t i = 0; i < was.nodeCount; i++) {
        const SavedNode &a = wasList.nodes[size_t(was.firstNode + i)];
        const SavedNode &b = nowList.nodes[size_t(now.firstNode + i)];
        const int32_t wasEnd = a.start + a.length;
        if (a.parent != b.parent || a.kind != b.kind || a.nesting != b.nesting || a.flags != b.flags ||
            !Maps(resume, a.start, b.start, boundary) || !Maps(resume, wasEnd, b.start + b.length, boundary))
            return false;
        if (a.start <= resume.same && wasEnd >= boundary && !MaySpan(a.kind))
            return false;
    }
    return true;
}

/// The index of the recorded run that holds the byte `position`, or the count of runs.
size_t RunHolding(const MakeLineRecord &record, int32_t position) {
    return size_t(std::upper_bound(record.ends.begin(), record.ends.end(), position) - record.ends.begin());
}

/// Whether the recorded line's pieces of text after checkpoint `j` stand, moved by the
/// shift, in the document as they were. What was found stays known for the next call, so
/// that a pass hashes each piece once.
bool RestIsTheSame(MakeLexState &state, size_t j) {
    ResumeContext &resume = state.resume;
    const MakeLineRecord &record = *state.record;
    const std::vector<Checkpoint> &points = record.checkpoints.points;
    const size_t count = points.size();
    if (resume.bad > j && resume.bad <= count)
        return false;
    const int64_t end = int64_t(record.end) + resume.shift;
    if (end > state.docLength || (record.atEnd && end != state.docLength))
        return false;
    IDocument *document = state.request->accessor.document;
    for (size_t i = std::max(j + 1, resume.verified); i <= count; i++) {
        const int64_t from = int64_t(points[i - 1].position) + resume.shift;
        const int64_t to =
            i < count ? int64_t(points[i].position) + resume.shift : HashedEnd(int32_t(end), state.docLength);
        const uint64_t expected = i < count ? points[i].hash : record.tailHash;
        if (from < 0 || to < from || to > state.docLength ||
            HashText(document, int32_t(from), int32_t(to)) != expected) {
            resume.bad = i;
            return false;
        }
        resume.verified = i + 1;
    }
    return true;
}

/// Writes the recorded line, styles and levels, and puts the pass after it.
void Replay(MakeLexState &state) {
    const MakeLineRecord &record = *state.record;
    if (state.lexer->fold)
        WriteLineLevels(state, record.level, record.continuations, record.blank);
    LexRequest &request = *state.request;
    for (size_t k = 0; k < record.ends.size() && !request.done; k++)
        request.ColourTo(record.ends[k] - 1, record.styles[k]);
    state.pos = record.end;
    if (record.atEnd)
        request.done = true;
}

/// Whether the position `position` of the recorded pass stands, moved, in the text now, and
/// where: as Maps.
bool Moved(const ResumeContext &resume, int32_t position, int32_t boundary, int32_t &out) {
    if (position <= resume.same)
        out = position;
    else if (position >= boundary)
        out = position + resume.shift;
    else
        return false;
    return true;
}

/// The styles of the line now: the pass's own as far as it styled early, then the record's
/// from where the recorded pass had styled to, moved as the text was. The
/// recorded runs between the first changed byte and `boundary` are one (tested before).
bool SpliceRuns(MakeLexState &state, const SavedState &was, int32_t boundary, std::vector<int32_t> &ends,
                std::vector<uint8_t> &styles) {
    const MakeLineRecord &record = *state.record;
    ends.clear();
    styles.clear();
    if (was.early) {
        ends = state.lineRuns.ends;
        styles = state.lineRuns.styles;
    }
    for (size_t k = RunHolding(record, was.styledTo); k < record.ends.size(); k++) {
        int32_t end;
        if (!Moved(state.resume, record.ends[k], boundary, end))
            return false;
        const int32_t from = ends.empty() ? record.start : ends.back();
        if (end <= from)
            continue;  // a run whose text was all taken out
        if (!styles.empty() && styles.back() == record.styles[k]) {
            ends.back() = end;
        } else {
            ends.push_back(end);
            styles.push_back(record.styles[k]);
        }
    }
    return true;
}

/// Makes the record the line as it is now, styled in `ends` and `styles` (taken), after the
/// pass found at its last checkpoint the recorded state of checkpoint `j`, and the record's
/// text from `boundary` on moved by the shift: the pass's checkpoints stand before those of
/// the record after `j`, moved.
void Renew(MakeLexState &state, size_t j, int32_t boundary, std::vector<int32_t> &ends,
           std::vector<uint8_t> &styles) {
    MakeLineRecord &record = *state.record;
    const int32_t shift = state.resume.shift;
    record.ends.swap(ends);
    record.styles.swap(styles);
    record.end += shift;
    record.documentLength = state.docLength;
    CheckpointList &mine = state.checkpoints;
    MakeLineRecord::HashCheckpoints(state.request->accessor.document, record.start, mine);
    for (size_t i = j + 1; i < record.checkpoints.points.size(); i++) {
        Checkpoint point = record.checkpoints.points[i];
        point.position += shift;
        if (point.saved) {
            SavedState &saved = point.state;
            const int32_t first = int32_t(mine.nodes.size());
            const int32_t rootEnd = saved.rootStart + saved.rootLength;
            int32_t movedRootEnd = 0;
            bool fits = Moved(state.resume, saved.rootStart, boundary, saved.rootStart) &&
                        Moved(state.resume, rootEnd, boundary, movedRootEnd) &&
                        Moved(state.resume, saved.styledTo, boundary, saved.styledTo);
            saved.rootLength = movedRootEnd - saved.rootStart;
            for (int32_t k = 0; k < saved.nodeCount && fits; k++) {
                SavedNode node = record.checkpoints.nodes[size_t(saved.firstNode + k)];
                const int32_t nodeEnd = node.start + node.length;
                int32_t movedEnd = 0;
                fits = Moved(state.resume, node.start, boundary, node.start) &&
                       Moved(state.resume, nodeEnd, boundary, movedEnd);
                node.length = movedEnd - node.start;
                mine.nodes.push_back(node);
            }
            if (fits) {
                saved.firstNode = first;
            } else {
                mine.nodes.resize(size_t(first));
                point.saved = false;
            }
        }
        mine.points.push_back(point);
    }
    record.checkpoints.points.swap(mine.points);
    record.checkpoints.nodes.swap(mine.nodes);
    mine.Clear();
    state.checkpointsOf = -1;
}

/// Finishes the recorded line from checkpoint `j` on, as the record says, and leaves the
/// pass at the next line's start with a fresh line node.
bool Converge(MakeLexState &state, size_t j) {
    MakeLineRecord &record = *state.record;
    const Checkpoint &was = record.checkpoints.points[j];
    const Checkpoint &now = state.checkpoints.points.back();
    // The text after `boundary` is the same, moved, if the bytes just before the checkpoint
    // are (the rest is hashed below, once the state is found the same).
    const int32_t boundary = was.position - Checkpoint::nearBytes;
    if (boundary <= state.resume.same || int64_t(boundary) + state.resume.shift < state.resume.same ||
        HashText(state.request->accessor.document, state.pos - Checkpoint::nearBytes, state.pos) !=
            was.nearHash)
        return false;
    if (!SameState(state.resume, record.checkpoints, was.state, state.checkpoints, now.state, boundary))
        return false;
    if (was.state.styledTo <= state.resume.same) {
        // The tree still covers the changed text, and nothing of it has an end between the
        // first changed byte and `boundary`: so the recorded line had one style there, and
        // the text that stands there now gets it too.
        const size_t run = RunHolding(record, state.resume.same);
        if (run >= record.ends.size() || record.ends[run] < boundary)
            return false;
    }
    if (!RestIsTheSame(state, j))
        return false;
    const SavedState wasState = was.state;
    std::vector<int32_t> ends;
    std::vector<uint8_t> styles;
    try {
        if (!SpliceRuns(state, wasState, boundary, ends, styles))
            return false;
        state.resume.active = false;
        Renew(state, j, boundary, ends, styles);
    } catch (const std::bad_alloc &) {
        // The record may be half renewed: it goes, and the pass lexes the line to its end.
        state.resume.active = false;
        record.Clear();
        state.checkpoints.Clear();
        state.checkpointsFailed = true;
        return false;
    }
    Replay(state);
    state.root.firstChild = nullptr;
    state.root.lastChild = nullptr;
    state.tree.ReleaseAll();
    state.repeats.clear();
    state.root.start = state.pos;
    state.root.length = 0;
    state.runsFrom = -1;
    state.settleAt = state.tree.Made() + MakeLexState::settleEvery;
    state.continuations = 0;
    state.current = state.tree.OpenChildAtEnd(&state.root, CtxLineStart, 0);
    state.nextBoundary = BoundaryAfter(state.pos, state.lexer->checkpointSpacing);
    return true;
}

/// The next position after `from` where the pass saves a checkpoint: every so many bytes,
/// and, after an edit of the recorded line, at the recorded ones.
int32_t NextBoundary(MakeLexState &state, int32_t from) {
    int64_t next = int64_t(BoundaryAfter(from, state.lexer->checkpointSpacing));
    ResumeContext &resume = state.resume;
    if (resume.active) {
        const std::vector<Checkpoint> &points = state.record->checkpoints.points;
        while (resume.next < points.size() && int64_t(points[resume.next].position) + resume.shift <= from)
            resume.next++;
        if (resume.next < points.size())
            next = std::min(next, int64_t(points[resume.next].position) + resume.shift);
    }
    return int32_t(next);
}

}  // namespace

bool RestyleKeptLine(MakeLexState &state) {
    state.nextBoundary = BoundaryAfter(state.pos, state.lexer->checkpointSpacing);
    MakeLineRecord *record = state.record;
    IDocument *document = state.request->accessor.document;
    if (!record || !record->IsOf(document, state.pos))
        return false;
    const std::vector<Checkpoint> &points = record->checkpoints.points;
    size_t same = 0;
    int32_t from = record->start;
    while (same < points.size() && points[same].position <= state.docLength &&
           HashText(document, from, points[same].position) == points[same].hash) {
        from = points[same].position;
        same++;
    }
    if (same == points.size() && record->end <= state.docLength &&
        (!record->atEnd || record->end == state.docLength) &&
        HashText(document, from, HashedEnd(record->end, state.docLength)) == record->tailHash) {
        record->documentLength = state.docLength;
        Replay(state);
        return true;
    }
    // The first step goes on from a saved state (AtBoundary).
    ResumeContext &resume = state.resume;
    resume = ResumeContext();
    resume.active = true;
    resume.pending = true;
    resume.same = from;
    resume.shift = state.docLength - record->documentLength;
    resume.next = same;
    state.nextBoundary = state.pos;
    return false;
}

namespace {

/// A checkpoint at the pass position; true when the line was finished from the record.
bool OnCheckpoint(MakeLexState &state) {
    const int32_t lineStart = LineStart(state);
    if (state.checkpointsOf != lineStart) {
        state.checkpoints.Clear();
        state.checkpointsOf = lineStart;
        state.checkpointsFailed = false;
    }
    // What is settled is styled here, in every pass alike, so that the state saved holds only
    // what is still open and a pass after an edit can meet it again.
    if (state.current && !EmitSettled(state, state.current)) {
        state.current = nullptr;  // the pass stops and lexes the line again
        return true;
    }
    bool saved = false;
    if (!state.checkpointsFailed) {
        try {
            Checkpoint point{state.pos, 0, 0, false, false, SavedState()};
            const size_t nodes = state.checkpoints.nodes.size();
            try {
                point.saved = Save(state, state.checkpoints, point.state);
            } catch (const std::bad_alloc &) {
                state.checkpoints.nodes.resize(nodes);
            }
            state.checkpoints.points.push_back(point);
            saved = point.saved;
        } catch (const std::bad_alloc &) {
            state.checkpoints.Clear();
            state.checkpointsFailed = true;
        }
    }
    ResumeContext &resume = state.resume;
    if (resume.active) {
        const std::vector<Checkpoint> &points = state.record->checkpoints.points;
        while (resume.next < points.size() &&
               int64_t(points[resume.next].position) + resume.shift < state.pos)
            resume.next++;
        if (saved && resume.next < points.size() &&
            int64_t(points[resume.next].position) + resume.shift == state.pos && points[resume.next].saved &&
            Converge(state, resume.next))
            return true;
    }
    state.nextBoundary = NextBoundary(state, state.pos);
    return false;
}

/// Puts the pass at the start of the recorded line in the state it had at the last checkpoint
/// where the text before it is the same (true), or leaves it to lex the line from its start.
/// Either way it looks for the recorded steps after the change from here on.
bool StartResume(MakeLexState &state) {
    const MakeLineRecord &record = *state.record;
    const std::vector<Checkpoint> &points = record.checkpoints.points;
    size_t resumeAt = state.resume.next;
    while (resumeAt > 0 && !points[resumeAt - 1].saved)
        resumeAt--;
    state.checkpoints.Clear();
    state.checkpointsOf = record.start;
    state.checkpointsFailed = false;
    try {
        for (size_t i = 0; i < resumeAt; i++) {
            Checkpoint point = points[i];
            if (point.saved) {
                const auto first = record.checkpoints.nodes.begin() + point.state.firstNode;
                point.state.firstNode = int32_t(state.checkpoints.nodes.size());
                state.checkpoints.nodes.insert(state.checkpoints.nodes.end(), first,
                                               first + point.state.nodeCount);
            }
            state.checkpoints.points.push_back(point);
        }
    } catch (const std::bad_alloc &) {
        state.checkpoints.Clear();
        state.checkpointsFailed = true;
        resumeAt = 0;
    }
    if (resumeAt == 0) {
        state.nextBoundary = NextBoundary(state, state.pos);
        return false;
    }
    const Checkpoint &point = points[resumeAt - 1];
    Restore(state, record, point.state, point.position);
    state.nextBoundary = NextBoundary(state, point.position);
    return true;
}

}  // namespace

bool AtBoundary(MakeLexState &state) {
    if (state.resume.pending) {
        state.resume.pending = false;
        if (StartResume(state))
            return true;
    }
    const char *bytes;
    if (state.cursor.View(state.pos, bytes) == 0)
        return false;  // the document's end
    if (state.pos >= state.nextBoundary && OnCheckpoint(state))
        return true;
    // OnCheckpoint may have read elsewhere: the view is taken again.
    if (state.cursor.View(state.pos, bytes) > state.nextBoundary - state.pos)
        state.cursor.ViewUntil(state.pos, state.nextBoundary, bytes);
    return false;
}

}  // namespace make
