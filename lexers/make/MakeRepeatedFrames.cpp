#include "MakeRepeatedFrames.h"

#include <cstddef>
#include <new>

#include "MakeLexer.h"

namespace make {

namespace {

bool IsReference(int32_t kind) {
    return kind == CtxParenRef || kind == CtxBraceRef;
}

/// The most nodes a frame may have to be folded: a reference, its name and a few closed
/// children.
constexpr int mostFrameNodes = 8;

/// How far above the current node folding looks for references: the frames further up were
/// looked at by the calls before, which come every few thousand nodes.
constexpr int lookUp = 2 * MakeLexState::settleEvery;

/// The reference that the open reference `top`, held open itself, holds open: the first one on
/// the way down its last children, which lead to the current node.
MakeNode *HeldOpen(MakeNode *top) {
    MakeNode *node = top->lastChild;
    while (node && !IsReference(node->kind))
        node = node->lastChild;
    return node;
}

/// Whether a reference holds `node` open.
bool ReferenceAbove(const MakeNode *node) {
    for (const MakeNode *up = node->parent; up; up = up->parent) {
        if (IsReference(up->kind))
            return true;
    }
    return false;
}

/// The frame of `top`: it and all below it but `held` and what is below that, in preorder,
/// with the index of each node's parent (-1 for `top`); -1 when it has more than
/// mostFrameNodes nodes.
int FrameNodes(MakeNode *top, const MakeNode *held, MakeNode **nodes, int *parents) {
    int count = 0;
    MakeNode *node = top;
    for (;;) {
        if (count == mostFrameNodes)
            return -1;
        int parent = -1;
        for (int k = count - 1; k >= 0 && parent < 0; k--) {
            if (nodes[k] == node->parent)
                parent = k;
        }
        nodes[count] = node;
        parents[count] = parent;
        count++;
        MakeNode *next = node->firstChild == held ? nullptr : node->firstChild;
        while (!next) {
            if (node == top)
                return count;
            next = node->nextSibling == held ? nullptr : node->nextSibling;
            if (!next)
                node = node->parent;
        }
        node = next;
    }
}

/// The index of `node` among the first `count` of `nodes`, or -1.
int IndexOf(MakeNode *const *nodes, int count, const MakeNode *node) {
    for (int k = 0; k < count; k++) {
        if (nodes[k] == node)
            return k;
    }
    return -1;
}

/// Whether the frame of `lower` (which holds `held` open) is the frame of `upper` (which holds
/// `lower` open) moved `offset` bytes on: every node of the same kind, fields, extent and
/// place in the frame, and the reference held open hanging from the same node.
bool SameFrame(MakeNode *upper, MakeNode *lower, const MakeNode *held, int64_t offset) {
    MakeNode *a[mostFrameNodes];
    MakeNode *b[mostFrameNodes];
    int pa[mostFrameNodes];
    int pb[mostFrameNodes];
    const int count = FrameNodes(upper, lower, a, pa);
    if (count < 0 || FrameNodes(lower, held, b, pb) != count)
        return false;
    for (int k = 0; k < count; k++) {
        const MakeNode &u = *a[k];
        const MakeNode &v = *b[k];
        if (pa[k] != pb[k] || u.kind != v.kind || int64_t(u.start) + offset != v.start ||
            u.length != v.length || u.nesting != v.nesting || u.inFunctionCall != v.inFunctionCall ||
            u.innerOpen != v.innerOpen || u.inRecipeOrComment != v.inRecipeOrComment ||
            (k > 0 && (u.repeated || v.repeated)))
            return false;
    }
    const int at = IndexOf(a, count, lower->parent);
    return at >= 0 && at == IndexOf(b, count, held->parent);
}

/// Takes `child`, the last child of its parent, out of it.
void UnlinkLast(MakeNode *child) {
    MakeNode *parent = child->parent;
    parent->lastChild = child->prevSibling;
    if (child->prevSibling)
        child->prevSibling->nextSibling = nullptr;
    else
        parent->firstChild = nullptr;
    child->prevSibling = nullptr;
}

/// Hangs `child`, linked nowhere, from `parent` as its last child.
void LinkLast(MakeNode *parent, MakeNode *child) {
    child->parent = parent;
    child->prevSibling = parent->lastChild;
    child->nextSibling = nullptr;
    if (parent->lastChild)
        parent->lastChild->nextSibling = child;
    else
        parent->firstChild = child;
    parent->lastChild = child;
}

/// Makes the frame of `top` (which holds `held` open) again, moved by `shift`, as the last
/// child of `parent`; `attach` receives the copy of the node `held` hangs from. Null when a
/// node could not be made (what was made stays linked).
MakeNode *CopyFrame(MakeTree &tree, MakeNode *top, const MakeNode *held, int64_t shift, MakeNode *parent,
                    MakeNode *&attach) {
    MakeNode *nodes[mostFrameNodes];
    int parents[mostFrameNodes];
    const int count = held ? FrameNodes(top, held, nodes, parents) : -1;
    if (count < 0)
        return nullptr;
    attach = nullptr;
    MakeNode *made[mostFrameNodes];
    for (int k = 0; k < count; k++) {
        const MakeNode &node = *nodes[k];
        MakeNode *under = parents[k] < 0 ? parent : made[parents[k]];
        made[k] = tree.Append(under, int32_t(node.start + shift), node.kind, node.length);
        if (!made[k])
            return nullptr;
        made[k]->nesting = node.nesting;
        made[k]->inFunctionCall = node.inFunctionCall;
        made[k]->innerOpen = node.innerOpen;
        made[k]->inRecipeOrComment = node.inRecipeOrComment;
        if (nodes[k] == held->parent)
            attach = made[k];
    }
    return attach ? made[0] : nullptr;
}

/// Takes the frame of `upper` out of the tree, `lower` (the reference it holds open) in its
/// place, and keeps its nodes for reuse.
void Splice(MakeTree &tree, MakeNode *upper, MakeNode *lower) {
    UnlinkLast(lower);
    MakeNode *parent = upper->parent;
    lower->parent = parent;
    lower->prevSibling = upper->prevSibling;
    lower->nextSibling = upper->nextSibling;
    if (upper->prevSibling)
        upper->prevSibling->nextSibling = lower;
    else
        parent->firstChild = lower;
    if (upper->nextSibling)
        upper->nextSibling->prevSibling = lower;
    else
        parent->lastChild = lower;
    tree.Release(upper);
}

/// Styles the frame of `copy` (made as above, linked below `above`), from the text of
/// `above` before it down to `attach`, whose text and children are styled up to `end`,
/// as the line's emission styles them.
template <class Sink>
void EmitCopy(MakeLexState &state, MakeNode *above, MakeNode *copy, MakeNode *attach, int32_t end,
              Sink &sink) {
    const MakeLexer &lexer = *state.lexer;
    MakeNode *path[mostFrameNodes];
    int count = 0;
    for (MakeNode *node = attach; count < mostFrameNodes; node = node->parent) {
        path[count++] = node;
        if (node == copy)
            break;
    }
    state.tree.EmitBefore(above, copy, end, sink, lexer);
    for (int k = count - 1; k >= 0; k--) {
        path[k]->emitStyle = path[k]->StyleOf(lexer);
        state.tree.EmitBefore(path[k], k > 0 ? path[k - 1] : nullptr, end, sink, lexer);
    }
}

/// Styles through the line's sink and keeps the styling calls of one copy, as offsets from
/// its start, so that the copies after it can be styled alike without being made.
struct RecordingSink {
    static constexpr int most = 32;
    explicit RecordingSink(KeepingSink &sink_) : sink(sink_) {}
    /// Forgets the calls kept, for a copy that begins at `start_`.
    void Restart(int64_t start_) {
        start = start_;
        count = 0;
        overflowed = false;
    }
    void ColourTo(int32_t position, int style) {
        sink.ColourTo(position, style);
        if (count == most) {
            overflowed = true;
            return;
        }
        offsets[count] = int32_t(position - start);
        styles[count] = style;
        count++;
    }

    KeepingSink &sink;
    int64_t start = 0;
    int32_t offsets[most] = {};
    int styles[most] = {};
    int count = 0;
    bool overflowed = false;
};

}  // namespace

void FoldRepeatedFrames(MakeLexState &state, MakeNode *current) {
    if (!state.record || state.pos - LineStart(state) < state.shortestKeptLine || !state.lexer->foldRepeats)
        return;
    std::vector<MakeNode *> &references = state.openReferences;
    references.clear();
    int walked = 0;
    try {
        for (MakeNode *node = current; node && walked < lookUp; node = node->Parent(), walked++) {
            if (IsReference(node->kind))
                references.push_back(node);
        }
    } catch (const std::bad_alloc &) {
        return;
    }
    // Bottom up. The uppermost reference of all is never folded away: the copies above a
    // repeated reference always hang inside another reference, where no early emission
    // reaches.
    for (size_t j = references.size(); j-- > 2;) {
        MakeNode *x = references[j];
        MakeNode *y = references[j - 1];
        MakeNode *z = references[j - 2];
        if (!ReferenceAbove(x))
            continue;
        const int64_t stride = int64_t(z->start) - y->start;
        RepeatedRun below;
        RepeatedRun above;
        if (y->repeated)
            below = state.repeats[y];
        if (x->repeated)
            above = state.repeats[x];
        if (stride <= 0 || (y->repeated && below.stride != stride) || (x->repeated && above.stride != stride))
            continue;
        const int64_t offset = int64_t(y->start) - x->start;
        const int64_t copies = int64_t(below.copies) + 1 + above.copies;
        if (offset != (int64_t(below.copies) + 1) * stride || copies > INT32_MAX ||
            !SameFrame(x, y, z, offset))
            continue;
        try {
            state.repeats[y] = RepeatedRun{int32_t(copies), int32_t(stride)};
        } catch (const std::bad_alloc &) {
            return;
        }
        if (x->repeated)
            state.repeats.erase(x);
        y->repeated = true;
        Splice(state.tree, x, y);
    }
}

bool UnfoldRepeatedFrame(MakeLexState &state, MakeNode *reference) {
    const RepeatedRun run = state.repeats[reference];
    MakeNode *held = HeldOpen(reference);
    MakeNode *parent = reference->parent;
    UnlinkLast(reference);
    MakeNode *attach = nullptr;
    MakeNode *copy = CopyFrame(state.tree, reference, held, -int64_t(run.stride), parent, attach);
    if (!copy)
        return false;
    LinkLast(attach, reference);
    try {
        if (run.copies > 1)
            state.repeats[copy] = RepeatedRun{run.copies - 1, run.stride};
    } catch (const std::bad_alloc &) {
        return false;
    }
    copy->repeated = run.copies > 1;
    reference->repeated = false;
    state.repeats.erase(reference);
    return true;
}

bool EmitRepeatedFrames(MakeLexState &state, KeepingSink &sink) {
    if (state.repeats.empty())
        return true;
    const MakeLexer &lexer = *state.lexer;
    MakeTree &tree = state.tree;
    bool made = true;
    MakeNode *node = &state.root;
    node->emitStyle = node->StyleOf(lexer);
    // Every repeated reference is open, so on the way down the last children.
    while (made && !state.repeats.empty() && node->lastChild) {
        MakeNode *child = node->lastChild;
        if (!child->repeated) {
            tree.EmitBefore(node, child, state.pos, sink, lexer);
            child->emitStyle = child->StyleOf(lexer);
            node = child;
            continue;
        }
        const RepeatedRun run = state.repeats[child];
        MakeNode *held = HeldOpen(child);
        UnlinkLast(child);
        const int64_t first = int64_t(child->start) - int64_t(run.copies) * run.stride;
        // Stands for the copies emitted so far: their innermost part's style.
        MakeNode *standIn = tree.Append(node, int32_t(first), CtxStyled, 0);
        if (!standIn) {
            made = false;
            break;
        }
        standIn->nesting = node->emitStyle;
        standIn->emitStyle = node->emitStyle;
        tree.EmitBefore(node, standIn, state.pos, sink, lexer);
        // Once a copy gives what follows it the style it was given, every later one, the
        // same frame in the same style, is styled by the same calls: those are repeated.
        RecordingSink recorded(sink);
        bool alike = false;
        for (int32_t k = run.copies; k >= 1 && made; k--) {
            const int64_t shift = -int64_t(k) * run.stride;
            const int64_t start = int64_t(child->start) + shift;
            if (alike) {
                for (int c = 0; c < recorded.count; c++)
                    sink.ColourTo(int32_t(start + recorded.offsets[c]), recorded.styles[c]);
                continue;
            }
            MakeNode *attach = nullptr;
            MakeNode *copy = CopyFrame(tree, child, held, shift, standIn, attach);
            if (!copy) {
                made = false;
                break;
            }
            const int32_t end = int32_t(start + run.stride);
            const int given = standIn->emitStyle;
            recorded.Restart(start);
            EmitCopy(state, standIn, copy, attach, end, recorded);
            alike = !recorded.overflowed && attach->emitStyle == given;
            standIn->nesting = attach->emitStyle;
            standIn->emitStyle = attach->emitStyle;
            UnlinkLast(copy);
            tree.Release(copy);
            standIn->start = end;
        }
        standIn->start = child->start;
        standIn->length = 0;
        node->start = child->start;
        node->length = 0;
        LinkLast(standIn, child);
        child->repeated = false;
        state.repeats.erase(child);
        node = standIn;
    }
    return made;
}

}  // namespace make
