#include "MibResume.h"

#include <cstdint>

#include "LexRequest.h"
#include "MibCommentRun.h"
#include "MibKinds.h"
#include "MibLexState.h"
#include "MibLexer.h"

namespace mib {

namespace {

/// Deeper trees are neither settled nor saved; a MIB tree is a few levels deep.
constexpr int maxDepth = 16;

/// The node itself, or the nearest earlier sibling that is no comment; null when there is
/// none.
MibNode *NonCommentFrom(MibNode *node) {
    while (node && IsCommentKind(node->kind))
        node = node->PrevSibling();
    return node;
}

/// The first child of `node` that a later token may still read or change, with every
/// child after it. `pathChild` is the child on the way to `current`, null for `current`
/// itself. `limit` is where the object being defined begins: it may still become a table
/// name.
MibTree::Kept KeptChildren(MibNode *node, MibNode *pathChild, int32_t limit) {
    MibNode *kept = pathChild;
    if (!pathChild) {
        // A new node looks back at the last child that is no comment, through some of
        // them at the one before it, and at its own previous sibling; comments between
        // them are walked over. Everything from the earliest of those on stays. (Without
        // the second, the walk back from the last would end at a comment or at the last
        // itself: the same for every rule.)
        MibNode *last = NonCommentFrom(node->lastChild);
        MibNode *second = last ? NonCommentFrom(last->PrevSibling()) : nullptr;
        kept = second ? second : last ? last : node->lastChild;
    }
    for (MibNode *child = node->firstChild; child && child != kept; child = child->nextSibling) {
        if (child->End() > limit)
            return {child, false};
    }
    return {kept, pathChild != nullptr};
}

/// Copies the tree below the root into `saved` in preorder; false when it has more than
/// `capacity` nodes or is too deep. Gives the indices of `current` and `definedObject`
/// (-1 when not found).
bool SaveTree(MibLexState &state, MibSavedNode *saved, int32_t capacity, int32_t &count, int32_t &current,
              int32_t &definedObject) {
    int32_t parents[maxDepth];
    int depth = 0;
    count = 0;
    current = -1;
    definedObject = -1;
    MibNode *node = &state.root;
    int32_t parent = -1;
    for (;;) {
        if (count == capacity)
            return false;
        saved[count] =
            MibSavedNode{node->start, node->length, node->kind, node->wordCount, parent, node->word};
        if (node == state.current)
            current = count;
        if (node == state.definedObject)
            definedObject = count;
        const int32_t index = count++;
        if (node->firstChild) {
            if (depth == maxDepth)
                return false;
            parents[depth++] = parent;
            parent = index;
            node = node->firstChild;
            continue;
        }
        // Up to the nearest node with a next sibling.
        while (node != &state.root && !node->nextSibling) {
            node = node->Parent();
            parent = parents[--depth];
        }
        if (node == &state.root)
            return true;
        node = node->nextSibling;
    }
}

/// Makes the tree of `saved` again below the root, freeing every node made before; sets
/// `current` and `definedObject`. False when a node could not be made.
bool BuildTree(MibLexState &state, const MibSavedNode *saved, int32_t count, int32_t current,
               int32_t definedObject) {
    MibNode *built[MibResumeTable::maxNodes];
    state.tree.ReleaseAll();
    MibNode &root = state.root;
    root.firstChild = nullptr;
    root.lastChild = nullptr;
    root.start = saved[0].start;
    root.length = saved[0].length;
    root.wordCount = saved[0].wordCount;
    root.word = saved[0].word;
    built[0] = &root;
    state.current = nullptr;
    for (int32_t i = 1; i < count; i++) {
        const MibSavedNode &node = saved[i];
        MibNode *made = state.tree.OpenChild(built[node.parent], node.start, node.kind, node.length);
        if (!made)
            return false;
        if (node.kind == CtxCommentRun)
            state.tree.mayStyleItself = true;
        made->wordCount = node.wordCount;
        made->word = node.word;
        built[i] = made;
    }
    state.current = built[current];
    state.definedObject = definedObject >= 0 ? built[definedObject] : nullptr;
    return true;
}

}  // namespace

int32_t SettleAndSave(MibLexState &state, bool atLineStart, bool forWindow) {
    state.nextSettle = state.lexer->resumePoints.NextAfter(state.position);
    state.lastSettle = state.position;
    // Comments that a waiting word holds back, read since the definition began, become
    // one run; from here on, those after them join it as they come.
    if (JoinTrailingComments(state.current, state.cursor))
        state.tree.mayStyleItself = true;
    MibNode *path[maxDepth];
    int depth = 0;
    for (MibNode *node = state.current; node; node = node->Parent()) {
        if (depth == maxDepth)
            return -1;
        path[depth++] = node;
    }
    if (path[depth - 1] != &state.root)
        return -1;
    const int32_t limit = state.definedObject ? state.definedObject->start : INT32_MAX;
    int level = depth - 1;
    const int32_t styledTo =
        state.tree.EmitSettled(&state.root, *state.request, *state.lexer, [&](MibNode *node) {
            MibNode *pathChild = level > 0 && node == path[level] ? path[level - 1] : nullptr;
            level--;
            return KeptChildren(node, pathChild, limit);
        });

    MibSavedNode saved[MibResumeTable::maxNodes];
    int32_t count = 0, current = -1, definedObject = -1;
    if (!SaveTree(state, saved, MibResumeTable::maxNodes, count, current, definedObject) || current < 0 ||
        (state.definedObject && definedObject < 0))
        return styledTo;
    if (!BuildTree(state, saved, count, current, definedObject)) {
        state.current = nullptr;
        return styledTo;
    }
    // A pass that began inside this line does not know all of it; nor is there anything
    // to go on with at the end of the document.
    if (state.atDocumentEnd || state.line == state.keptLevelLine || state.position >= state.documentLength)
        return styledTo;
    MibResumePoint point{};
    point.position = state.position;
    point.styledTo = styledTo;
    point.line = state.line;
    point.atLineStart = atLineStart;
    point.blankLine = state.blankLine;
    point.commentLine = state.commentLine;
    point.fold = state.fold;
    point.current = current;
    point.definedObject = definedObject;
    point.nodeCount = count;
    if (forWindow)
        state.lexer->resumePoints.RecordWindow(point, saved);
    else
        state.lexer->resumePoints.Record(point, saved);
    return styledTo;
}

bool RestoreState(MibLexState &state, const MibResumePoint &point, const MibSavedNode *nodes) {
    if (!BuildTree(state, nodes, point.nodeCount, point.current, point.definedObject))
        return false;
    state.position = point.position;
    state.line = point.line;
    state.blankLine = point.blankLine;
    state.commentLine = point.commentLine;
    state.fold = point.fold;
    state.nextSettle = state.lexer->resumePoints.NextAfter(point.position);
    // The state was saved where its pass settled.
    state.lastSettle = point.position;
    return true;
}

}  // namespace mib
