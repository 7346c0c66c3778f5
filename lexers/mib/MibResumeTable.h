// Saved states of a MIB pass inside open definitions, from which a later pass goes on.
#pragma once

#include <cstdint>
#include <vector>

#include "MibFold.h"
#include "MibWords.h"

namespace mib {

/// One node of a saved tree; its parent is an earlier entry of the same tree, -1 for the
/// root, which is entry 0.
struct MibSavedNode {
    int32_t start;
    int32_t length;
    int32_t kind;
    int32_t wordCount;
    int32_t parent;
    MibWord word;
};

/// Everything a pass knows at the top of its token loop: where it reads on, where its
/// styling goes on (the tree holds what lies between), the line's bookkeeping, and the
/// nodes that are still to be styled or may still change.
struct MibResumePoint {
    int32_t position;
    int32_t styledTo;
    int32_t line;
    bool atLineStart;
    bool blankLine;
    bool commentLine;
    MibFold fold;
    int32_t current;        // the innermost open node, an index into the tree
    int32_t definedObject;  // -1 for none
    int32_t firstNode;      // where the tree begins in the table's node store
    int32_t nodeCount;
};

/// The saved states of the document that the lexer styled last, in ascending order of
/// position, one at most in each block of `spacing` bytes. Nothing here throws: when memory runs
/// out a state is not saved, and passes begin further back.
class MibResumeTable {
public:
    static constexpr int32_t defaultSpacing = 16 * 1024;
    /// A tree with more nodes than this is not saved (nor made smaller).
    static constexpr int32_t maxNodes = 64;
    /// Where a pass at `position` next settles and saves its state: the start of the next
    /// block, so that passes of every length save in every block they cross.
    int32_t NextAfter(int32_t position) const {
        const int64_t next = (int64_t(position) / spacing + 1) * spacing;
        return next < INT32_MAX ? int32_t(next) : INT32_MAX;
    }

    /// The last state at or before `position`, or null; drops every state after it.
    const MibResumePoint *Find(int32_t position);
    /// Saves `point` with its `nodes` (point.nodeCount of them) after the last state.
    void Record(const MibResumePoint &point, const MibSavedNode *nodes);
    /// Keeps `point` apart from the others, in place of the one kept so before: the state
    /// at the start of the line where the last pass's range ended, where the next window
    /// of a user paging down begins.
    void RecordWindow(const MibResumePoint &point, const MibSavedNode *nodes);
    const MibSavedNode *NodesOf(const MibResumePoint &point) const {
        return &point == &window ? windowNodes : nodes.data() + point.firstNode;
    }
    void Clear();
    size_t Count() const { return points.size(); }
    /// The heap the saved states hold.
    size_t Bytes() const {
        return points.capacity() * sizeof(MibResumePoint) + nodes.capacity() * sizeof(MibSavedNode);
    }

    /// The size of the blocks; above 0. Tests make it small to settle and save often.
    int32_t spacing = defaultSpacing;

private:
    std::vector<MibResumePoint> points;
    std::vector<MibSavedNode> nodes;
    MibResumePoint window{};
    bool hasWindow = false;
    MibSavedNode windowNodes[maxNodes];
};

}  // namespace mib
