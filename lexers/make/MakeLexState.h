// The state of one Makefile lexing pass, and the line bookkeeping of fold levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "LexRequest.h"
#include "MakeLineRecord.h"
#include "MakeNode.h"
#include "ScanCursor.h"

namespace make {

class MakeLexer;

/// What a pass that lexes a recorded line again knows of the record: the text before `same`
/// is as it was, and the rest was moved by `shift` if the edit was in the line alone. The
/// record's checkpoints from `next` on are where the pass may find it steps as the recorded
/// one did; the record's pieces of text from `verified` to `bad` (exclusive) were found
/// moved and the same, the one at `bad` not.
struct ResumeContext {
    bool active = false;
    bool pending = false;  // the saved state is yet to be put back, at the first step
    int32_t same = 0;
    int32_t shift = 0;
    size_t next = 0;
    size_t verified = 0;
    size_t bad = SIZE_MAX;
};

/// How a logical line that a probe read to its end ends: what its line node and its
/// prerequisites become by then, which a pass that lexes the line again may style them by
/// before it reaches that text.
struct LineOutcome {
    bool rule = false;     // the line node becomes the rule's targets
    bool pattern = false;  // the prerequisites become a static pattern rule's target pattern
};

/// What a repeated reference stands for besides itself (MakeRepeatedFrames.h): `copies`
/// frames above it, each `stride` bytes before the one below it.
struct RepeatedRun {
    int32_t copies = 0;
    int32_t stride = 0;
};

/// Everything one pass needs: the tree of the current logical line, the token of the
/// step, the position and the fold bookkeeping. Lives on the stack of one DoLex.
struct MakeLexState {
    MakeLexState(LexRequest &request, MakeLexer &lexer, int32_t restartPosition);
    /// A state whose tree answers to no allocation probe: for a probe, which reads a line
    /// and styles nothing.
    MakeLexState(LexRequest &request_, const MakeLexer &lexer_, int32_t restartPosition,
                 NodeAllocationProbe *probe)
        : request(&request_),
          cursor(request_.accessor),
          tree(probe),
          root(CtxRoot, restartPosition),
          lexer(&lexer_),
          pos(restartPosition),
          docLength(request_.accessor.documentLength) {}
    MakeLexState(const MakeLexState &) = delete;
    MakeLexState &operator=(const MakeLexState &) = delete;

    LexRequest *request;
    ScanCursor cursor;
    MakeTree tree;
    MakeNode root;
    const MakeLexer *lexer;
    /// The lexer's record of a long line, which the pass may write again or renew; null
    /// for a pass that keeps none.
    MakeLineRecord *record = nullptr;
    MakeNode *current = nullptr;
    /// The styles of the current line emitted before its end, from `runsFrom` (its start),
    /// or -1 while none were.
    StyleRuns lineRuns;
    int32_t runsFrom = -1;
    /// The node count at which the pass next looks for text of the line it may emit early.
    int32_t settleAt = settleEvery;
    static constexpr int32_t settleEvery = 4096;
    int32_t tokenKind = TokNone;
    int32_t tokenLength = 0;
    int32_t line = 0;
    int32_t prevLevel = 0;
    int32_t lineLevel = 0;
    int32_t continuations = 0;
    int32_t currentKind = 0;
    int32_t parentKind = 0;
    int32_t pos;
    int32_t docLength;
    bool atEnd = false;
    char ch = 0;
    char chNext = 0;
    /// Where the pass next saves a checkpoint of the current line, if it steps that far.
    int32_t nextBoundary = 0;
    /// The checkpoints of the current line so far, which begins at `checkpointsOf`.
    CheckpointList checkpoints;
    int32_t checkpointsOf = -1;
    /// Set when a checkpoint could not be kept: the line keeps none.
    bool checkpointsFailed = false;
    /// While the pass lexes the recorded line again after an edit: where it may take up the
    /// record's styles again (see MakeResume.h).
    ResumeContext resume;
    /// The shortest line the pass keeps in the record (the lexer's shortestKeptLine, set by
    /// DoLex; 0 in a probe, whose line ends in EmitAndKeep).
    int32_t shortestKeptLine = MakeLineRecord::shortestLine;
    /// Set in a probe: the pass only reads one line to learn its outcome and styles nothing.
    bool probing = false;
    /// Set by a probe at the end of its line.
    bool probeDone = false;
    /// While the pass position is before `decidedUntil`, the current line is one a probe read
    /// to its end with this outcome: its words and prerequisites are styled as soon as no
    /// step reads them, with the styles their line will have.
    LineOutcome outcome;
    int32_t decidedUntil = -1;
    /// Set when the tree grew past the lexer's lineNodeLimit in the current line: the pass
    /// stops and lexes the line again. `limitLifted`: for the rest of the pass there is none.
    bool overLimit = false;
    bool limitLifted = false;
    /// The runs of the repeated references of the current line, by their last reference.
    std::unordered_map<const MakeNode *, RepeatedRun> repeats;
    /// The open references above the current node, while they are folded.
    std::vector<MakeNode *> openReferences;
};

/// Where the current line began: the root moves on as parts of it are emitted early.
inline int32_t LineStart(const MakeLexState &state) {
    return state.runsFrom >= 0 ? state.runsFrom : state.root.start;
}

/// Resets the token and fold fields for the line that holds `pos`.
void InitLineState(MakeLexState &state);
/// Writes the fold levels of the physical lines that are complete; does nothing while
/// "fold" is off.
void FlushFoldLevels(MakeLexState &state);
/// FlushFoldLevels, while "fold" is on, for a logical line of fold depth `level` that
/// continues over `continuations` more physical lines and is `blank` (nothing but blanks,
/// comments and line ends) or not, given rather than read from the state.
void WriteLineLevels(MakeLexState &state, int32_t level, int32_t continuations, bool blank);
/// After the last flush of a pass that reached the end of the document: writes the level
/// of the empty line after a final line end, which no byte of the pass reaches, so that
/// it never keeps a level from before an edit.
void WriteEmptyLastLine(MakeLexState &state);

}  // namespace make
