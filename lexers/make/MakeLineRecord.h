// The styles of the last long logical line a pass finished, kept by the lexer object so
// that a later pass over the same text writes them again instead of lexing the line anew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IDocument.h"

namespace make {

class MakeLexer;

/// The option values a line's styles follow from; a record holds only for the values it was
/// made under.
struct MakeOptionValues {
    explicit MakeOptionValues(const MakeLexer &lexer);
    MakeOptionValues() = default;
    bool operator==(const MakeOptionValues &other) const;

    std::string functions;
    std::string directives;
    std::string nmakeDirectives;
    int32_t unterminatedIdent = 0;
    uint8_t flags = 0;  // the boolean options, one bit each
};

/// Collects the styles of one emission as runs: the style of every byte up to each end.
class StyleRuns {
public:
    /// Starts over for text that begins at `from`; a run past `capacity` runs fails it.
    void Reset(int32_t from, size_t capacity);
    /// Styles the bytes from the end of the last run up to `position` inclusive.
    void ColourTo(int32_t position, int style) {
        if (position < covered || failed)
            return;
        covered = position + 1;
        if (!styles.empty() && styles.back() == style) {
            ends.back() = covered;
            return;
        }
        if (ends.size() == capacity) {
            failed = true;
            return;
        }
        Append(style);
    }
    bool Failed() const { return failed; }

    std::vector<int32_t> ends;  // document positions, rising
    std::vector<uint8_t> styles;

private:
    /// A new run; out of memory, the runs fail instead.
    void Append(int style);

    int32_t covered = 0;
    size_t capacity = 0;
    bool failed = false;
};

/// A node of a pass's tree as it was at a checkpoint; `parent` indexes the nodes saved before
/// it, -1 for the root.
struct SavedNode {
    int32_t parent;
    int32_t kind;
    int32_t start;
    int32_t length;
    int32_t nesting;
    uint8_t flags;  // inFunctionCall, innerOpen, inRecipeOrComment
};

/// How far apart, in bytes of a line, a pass saves checkpoints (MakeLexer::checkpointSpacing).
constexpr int32_t checkpointEvery = 16 * 1024;

/// The most nodes a saved state holds: a pass that holds more saves no state there.
constexpr int32_t mostSavedNodes = 32;

/// What a pass held at a position inside a long line: enough to go on from there as the pass
/// did, when the text before it is the same.
struct SavedState {
    int32_t rootStart = 0;
    int32_t rootLength = 0;
    int32_t current = 0;  // the index of the current node
    int32_t lineLevel = 0;
    int32_t continuations = 0;
    int32_t firstNode = 0;  // in the nodes of the list that holds the state
    int32_t nodeCount = 0;
    /// Whether the line's text before `styledTo` was styled already, as the record styles it.
    bool early = false;
    int32_t styledTo = 0;
};

/// A position inside a long line where a pass stepped: the hash of the text from the one
/// before (or the line's start) to it and of the bytes just before it, and the state of the
/// pass there, when it was small.
struct Checkpoint {
    /// How many bytes before a checkpoint `nearHash` covers: the pass's state there rarely
    /// reaches further back than that, but for the nodes that span the line.
    static constexpr int32_t nearBytes = 256;

    int32_t position;
    uint64_t hash;
    uint64_t nearHash;  // of the `nearBytes` before it, or from the line's start
    bool hashed;        // false until the line's end, for the checkpoints of a pass
    bool saved;         // whether `state` holds the pass's state
    SavedState state;
};

/// The checkpoints of one line, rising, and the nodes of their states.
struct CheckpointList {
    std::vector<Checkpoint> points;
    std::vector<SavedNode> nodes;
    void Clear() {
        points.clear();
        nodes.clear();
    }
};

/// A long logical line as the pass that finished it styled it: its extent, hashes of its text
/// in pieces, the styles of all its bytes, what its fold levels were made of, and the states
/// of the pass inside it. It holds for one document, under the options it was made with,
/// for the pieces of text that are the same.
class MakeLineRecord {
public:
    /// Lines shorter than this are lexed again at no great cost and are not kept.
    static constexpr int32_t shortestLine = 64 * 1024;
    /// The most runs a record keeps (about 5 bytes each); a line of more is lexed every time.
    static constexpr size_t mostRuns = 3 * 1024 * 1024;

    /// Forgets the line, and its memory, when the document or the options differ.
    void Check(IDocument *document, const MakeLexer &lexer);
    /// Whether the record is of a line of `document` that begins at `start`.
    bool IsOf(IDocument *document_, int32_t start_) const { return start_ == start && document_ == document; }
    /// Keeps the line from `start` to `end` (after its line end), styled in `runs`, with
    /// its fold depth, continuations and blankness, and the checkpoints a pass made in it
    /// (taken; hashed here where they are not yet); `atEnd`: the document's end ended it.
    void Keep(IDocument *document, const MakeLexer &lexer, int32_t start, int32_t end, bool atEnd,
              StyleRuns &runs, int32_t level, int32_t continuations, bool blank, CheckpointList &checkpoints);
    void Clear();
    /// Hashes the checkpoints of `list` that are not yet, each from the one before or `start`.
    static void HashCheckpoints(IDocument *document, int32_t start, CheckpointList &list);

    int32_t start = -1;
    int32_t end = 0;
    bool atEnd = false;
    int32_t level = 0;
    int32_t continuations = 0;
    bool blank = false;
    /// The document's length when the line was kept or last found the same: what an edit of
    /// the line alone changed the length by follows from it.
    int32_t documentLength = 0;
    std::vector<int32_t> ends;
    std::vector<uint8_t> styles;
    CheckpointList checkpoints;
    /// The hash of the text from the last checkpoint (or the start) to the end, and the byte
    /// after it when there is one.
    uint64_t tailHash = 0;

private:
    IDocument *document = nullptr;
    MakeOptionValues options;
};

/// The end of the text a record's last hash covers: the byte after a line's end too, which
/// decides whether a CR there ends the line alone.
inline int32_t HashedEnd(int32_t end, int32_t documentLength) {
    return end < documentLength ? end + 1 : end;
}

/// A hash of the document's bytes from `start` to `end` (exclusive).
uint64_t HashText(IDocument *document, int32_t start, int32_t end);

}  // namespace make
