// A context tree whose nodes are all of one lexer's node type: made from a pool of that
// type at the cost of a pointer bump, styled and released with direct calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "LexRequest.h"
#include "NodeAllocationProbe.h"
#include "NodeProbeSeam.h"
#include "PluginLexer.h"

template <class Node>
class ContextTree;

/// The links, extent and kind every node of a typed tree has; `Node` derives from
/// TreeNode<Node> and gives `int StyleOf(const Context &) const` for the context its
/// lexer passes to EmitAndRelease, and may give `void OnAttached()`.
template <class Node>
struct TreeNode {
    TreeNode(int32_t kind_, int32_t start_) : start(start_), kind(kind_) {}

    /// The position just past the node's text: where a child opened at its end starts.
    int32_t End() const { return start + length; }
    /// Called once, right after the node was linked under its parent.
    void OnAttached() {}
    /// Whether the tree may take the node out once two later siblings follow it: nothing
    /// reads it any more and emission without it styles every byte as with it.
    bool Disposable() const { return false; }
    /// Whether the node styles its own span with EmitOwn instead of taking one style: a
    /// leaf whose styles are read again from the text when it is emitted.
    bool StylesItself() const { return false; }
    /// Styles the node's span through `sink` (any gap in `parentStyle`) and returns its end.
    template <class Sink, class Context>
    int32_t EmitOwn(Sink &, const Context &, int32_t) {
        return End();
    }

    Node *parent = nullptr;
    Node *firstChild = nullptr;
    Node *lastChild = nullptr;
    Node *nextSibling = nullptr;
    Node *prevSibling = nullptr;
    int32_t start;
    int32_t length = 0;
    int32_t kind;
    /// The node's style while it is emitted, so that a child taking its parent's style
    /// reads it without asking again.
    int32_t emitStyle = 0;

private:
    template <class>
    friend class ContextTree;
    int32_t emitEnd = 0;  // the node's end when its emission began
};

/// The nodes of one pass under roots that the pass owns. Nodes are taken from chunks
/// that are kept and reused: after EmitAndRelease the next node costs a pointer bump.
/// Nodes are never destroyed one by one; all of them go at once.
template <class Node>
class ContextTree {
    static_assert(std::is_trivially_destructible<Node>::value, "nodes are released without destruction");

public:
    /// `probe`, when given, may make the N-th node creation fail and receives the number
    /// of creations the pass attempted.
    explicit ContextTree(NodeAllocationProbe *probe_ = nullptr)
        : failAt(probe_ ? probe_->failAt : 0), probe(probe_) {}
    /// A tree for a pass of `lexer`, under the lexer's probe.
    explicit ContextTree(PluginLexer &lexer) : ContextTree(&NodeProbeSeam::Of(lexer)) {}
    ~ContextTree() {
        while (chunks) {
            Chunk *next = chunks->next;
            std::free(chunks);
            chunks = next;
        }
        if (probe)
            probe->lastPassCount = attempts;
    }
    ContextTree(const ContextTree &) = delete;
    ContextTree &operator=(const ContextTree &) = delete;

    /// Opens a child of `parent` at `position` with `kind` and `length`, as its last
    /// child; null, with nothing linked, when no node could be made.
    Node *OpenChild(Node *parent, int32_t position, int32_t kind, int32_t length) {
        Node *child = Make(kind, position);
        if (!child)
            return nullptr;
        child->length = length;
        child->parent = parent;
        child->prevSibling = parent->lastChild;
        if (parent->lastChild)
            parent->lastChild->nextSibling = child;
        else
            parent->firstChild = child;
        parent->lastChild = child;
        child->OnAttached();
        if (child->prevSibling && child->prevSibling->prevSibling &&
            child->prevSibling->prevSibling->Disposable())
            Drop(child->prevSibling->prevSibling);
        return child;
    }
    /// Links a node made as `kind` from `position` for `length` bytes as the last child of
    /// `parent`, and nothing else: for a tree rebuilt from a copy, whose fields the caller
    /// sets. Null when no node could be made.
    Node *Append(Node *parent, int32_t position, int32_t kind, int32_t length) {
        Node *child = Make(kind, position);
        if (!child)
            return nullptr;
        child->length = length;
        child->parent = parent;
        child->prevSibling = parent->lastChild;
        if (parent->lastChild)
            parent->lastChild->nextSibling = child;
        else
            parent->firstChild = child;
        parent->lastChild = child;
        return child;
    }
    /// OpenChild at the parent's current end.
    Node *OpenChildAtEnd(Node *parent, int32_t kind, int32_t length) {
        return OpenChild(parent, parent->End(), kind, length);
    }
    /// Ends `node` at `position` and opens a sibling there; null for a root (whose length
    /// is still set).
    Node *EndAndOpenSibling(Node *node, int32_t position, int32_t kind, int32_t length) {
        node->length = position - node->start;
        return node->parent ? OpenChild(node->parent, position, kind, length) : nullptr;
    }
    /// Opens a sibling at the node's current end, leaving the node as it is.
    Node *OpenSiblingAtEnd(Node *node, int32_t kind, int32_t length) {
        return node->parent ? OpenChild(node->parent, node->End(), kind, length) : nullptr;
    }

    /// Styles the root's span and its descendants' spans through the request (or any
    /// sink with its ColourTo), each byte in the style of the innermost node that covers
    /// it, and leaves the root empty and childless at the end of the emitted text. Every
    /// node the tree made must hang below `root`: all of them are released. Walks the
    /// parent links instead of recursing, so any depth of nesting is safe on a small stack.
    template <class Sink, class Context>
    void EmitAndRelease(Node *root, Sink &request, const Context &context) {
        Begin(root, context);
        EmitChildren(root, nullptr, request, context);
        // All children are emitted: the tail takes the root's style.
        if (root->start < root->emitEnd) {
            request.ColourTo(root->emitEnd - 1, root->emitStyle);
            root->start = root->emitEnd;
        }
        root->length = 0;
        root->firstChild = nullptr;
        root->lastChild = nullptr;
        ReleaseAll();
    }

    /// The first child of a node that must stay in the tree, and whether the emission goes
    /// on inside that child.
    struct Kept {
        Node *first;
        bool inside;
    };

    /// Emits the part of the tree that nothing read later can change, exactly as
    /// EmitAndRelease would emit it at the end: from the root down, `keep(node)` names the
    /// first child of `node` to keep (null for none); the children before it and the
    /// node's own text up to it (all of it when none is kept) are styled, the children
    /// unlinked, and the emission goes on inside the kept child when told to. Every
    /// node on the way down keeps its end and begins where the emission stopped, so that
    /// a later EmitAndRelease styles the rest alone. The unlinked nodes are released with
    /// the next ReleaseAll. Returns the first position not styled.
    template <class Context, class Keep>
    int32_t EmitSettled(Node *root, LexRequest &request, const Context &context, Keep keep) {
        Node *node = root;
        for (;;) {
            const int32_t end = node->End();
            Begin(node, context);
            const Kept kept = keep(node);
            EmitChildren(node, kept.first, request, context);
            node->firstChild = kept.first;
            if (kept.first)
                kept.first->prevSibling = nullptr;
            else
                node->lastChild = nullptr;
            // The node's own text up to the kept child, or all of it when nothing is kept,
            // takes the node's style, as when it is emitted whole.
            const int32_t to = kept.first ? kept.first->start : end;
            if (node->start < to) {
                request.ColourTo(to - 1, node->emitStyle);
                node->start = to;
            }
            node->length = end - node->start;
            if (!kept.first || !kept.inside)
                break;
            node = kept.first;
        }
        // Every node on the way down begins where the styling stopped, so that neither a
        // later emission nor a pass going on from here styles the stretch again.
        const int32_t styled = node->start;
        for (Node *up = node; up != root;) {
            up = up->parent;
            if (up->start < styled) {
                const int32_t end = up->End();
                up->start = styled;
                up->length = end - styled;
            }
        }
        return styled;
    }

    /// Styles, as EmitAndRelease will, the text of `node` before `stop` (a child of it, or
    /// null for all of its text up to `end`) with the children before `stop`, and releases
    /// those children: the node's style, which must be in its emitStyle, and theirs can no
    /// longer change. The node keeps its end; its start moves to where its styles now stop.
    template <class Sink, class Context>
    void EmitBefore(Node *node, Node *stop, int32_t end, Sink &sink, const Context &context) {
        const int32_t nodeEnd = node->End();
        while (node->firstChild && node->firstChild != stop) {
            Node *first = node->firstChild;
            if (node->start < first->start)
                sink.ColourTo(first->start - 1, node->emitStyle);
            node->firstChild = first->nextSibling;
            if (first->nextSibling)
                first->nextSibling->prevSibling = nullptr;
            else
                node->lastChild = nullptr;
            node->start = EmitAndDrop(first, sink, context);
        }
        const int32_t until = stop ? stop->start : end;
        if (node->start < until) {
            sink.ColourTo(until - 1, node->emitStyle);
            node->start = until;
        }
        node->length = nodeEnd - node->start;
    }

    /// Unlinks the children of `node` before `stop` (one of them) and keeps their nodes,
    /// and all below them, for reuse, styling nothing: for a pass that only reads.
    void ReleaseBefore(Node *node, Node *stop) {
        while (node->firstChild != stop) {
            Node *top = node->firstChild;
            node->firstChild = top->nextSibling;
            Release(top);
        }
        stop->prevSibling = nullptr;
    }
    /// Keeps `top`, which its parent no longer links, and all below it for reuse.
    void Release(Node *top) {
        // Each node goes on the spare list once its children have.
        for (Node *at = top;;) {
            if (at->firstChild) {
                Node *child = at->firstChild;
                at->firstChild = child->nextSibling;
                at = child;
                continue;
            }
            Node *up = at->parent;
            at->nextSibling = spare;
            spare = at;
            if (at == top)
                return;
            at = up;
        }
    }

    /// Set by the lexer once a node that styles itself (StylesItself) may hang in the tree;
    /// until then the emission asks no node.
    bool mayStyleItself = false;

    /// How many node creations the tree was asked for.
    int32_t Made() const { return attempts; }

    /// How many nodes of the chunks the tree took since it last released all, spare ones
    /// included: how far its memory grew for what it holds now.
    size_t InUse() const {
        size_t total = 0;
        for (const Chunk *chunk = chunks; chunk && chunk != current; chunk = chunk->next)
            total += chunk->capacity;
        return current ? total + size_t(next - current->Nodes()) : total;
    }

    /// Drops every node made so far; the roots that held them must not be used with
    /// their children again.
    void ReleaseAll() {
        spare = nullptr;
        current = chunks;
        next = current ? current->Nodes() : nullptr;
        limit = current ? next + current->capacity : nullptr;
    }

private:
    struct Chunk {
        Chunk *next;
        size_t capacity;
        Node *Nodes() { return reinterpret_cast<Node *>(reinterpret_cast<char *>(this) + header); }
    };
    static constexpr size_t header = (sizeof(Chunk) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
    static constexpr size_t firstCapacity = 32;
    static constexpr size_t maxCapacity = 4096;

    /// Styles the children of `top`, which has begun, from its first up to `stop` (null:
    /// all of them) with everything below them, each byte in the style of the innermost
    /// node that covers it, and moves the start of `top` to the end of what was styled.
    /// Walks the parent links instead of recursing, so any depth of nesting is safe on a
    /// small stack.
    template <class Sink, class Context>
    void EmitChildren(Node *top, Node *stop, Sink &request, const Context &context) {
        // Two loops, so that a tree without such nodes asks no node whether it is one.
        if (mayStyleItself)
            EmitChildren<true>(top, stop, request, context);
        else
            EmitChildren<false>(top, stop, request, context);
    }
    template <bool askOwn, class Sink, class Context>
    static void EmitChildren(Node *top, Node *stop, Sink &request, const Context &context) {
        Node *node = top;
        Node *child = top->firstChild;
        for (;;) {
            if (node == top && child == stop)
                return;
            if (child) {
                if (node->start < child->start)
                    request.ColourTo(child->start - 1, node->emitStyle);
                if (askOwn && child->StylesItself()) {
                    node->start = child->EmitOwn(request, context, node->emitStyle);
                    child = child->nextSibling;
                    continue;
                }
                node = child;
                Begin(node, context);
                child = node->firstChild;
                continue;
            }
            // All children are emitted: the tail takes the node's style.
            if (node->start < node->emitEnd) {
                request.ColourTo(node->emitEnd - 1, node->emitStyle);
                node->start = node->emitEnd;
            }
            node->length = 0;
            Node *up = node->parent;
            // Unconditional: the cursor moves back when the child ended before it.
            up->start = node->start;
            child = node->nextSibling;
            node = up;
        }
    }

    template <class Context>
    static void Begin(Node *node, const Context &context) {
        node->emitEnd = node->End();
        node->emitStyle = node->StyleOf(context);
    }

    Node *Make(int32_t kind, int32_t start) {
        attempts++;
        if (failAt != 0 && attempts == failAt)
            return nullptr;
        if (spare) {
            Node *node = spare;
            spare = node->nextSibling;
            return new (node) Node(kind, start);
        }
        if (next == limit && !NextChunk())
            return nullptr;
        return new (next++) Node(kind, start);
    }

    /// Emits the subtree of `top`, unlinked from its parent, as EmitAndRelease does one
    /// child, keeps its nodes for reuse and returns where its parent's emission goes on.
    template <class Sink, class Context>
    int32_t EmitAndDrop(Node *top, Sink &sink, const Context &context) {
        if (top->StylesItself()) {
            const int32_t end = top->EmitOwn(sink, context, top->parent->emitStyle);
            top->nextSibling = spare;
            spare = top;
            return end;
        }
        Node *node = top;
        Begin(node, context);
        Node *child = node->firstChild;
        for (;;) {
            if (child) {
                if (node->start < child->start)
                    sink.ColourTo(child->start - 1, node->emitStyle);
                if (child->StylesItself()) {
                    node->start = child->EmitOwn(sink, context, node->emitStyle);
                    Node *own = child;
                    child = child->nextSibling;
                    own->nextSibling = spare;
                    spare = own;
                    continue;
                }
                node = child;
                Begin(node, context);
                child = node->firstChild;
                continue;
            }
            if (node->start < node->emitEnd) {
                sink.ColourTo(node->emitEnd - 1, node->emitStyle);
                node->start = node->emitEnd;
            }
            const int32_t cursor = node->start;
            Node *up = node->parent;
            child = node->nextSibling;
            node->nextSibling = spare;
            spare = node;
            if (node == top)
                return cursor;
            up->start = cursor;
            node = up;
        }
    }

    /// Unlinks a childless node from its parent and keeps its memory for the next node, so
    /// that a line of many words holds only its last few.
    void Drop(Node *node) {
        Node *parent = node->parent;
        if (node->prevSibling)
            node->prevSibling->nextSibling = node->nextSibling;
        else
            parent->firstChild = node->nextSibling;
        if (node->nextSibling)
            node->nextSibling->prevSibling = node->prevSibling;
        else
            parent->lastChild = node->prevSibling;
        node->nextSibling = spare;
        spare = node;
    }

    /// Moves on to the chunk after the current one, making it if there is none yet.
    /// Chunks double in size, so a deep line costs few heap calls and a short one little
    /// memory.
    bool NextChunk() {
        if (current && current->next) {
            current = current->next;
        } else {
            const size_t capacity =
                current ? (current->capacity < maxCapacity ? current->capacity * 2 : maxCapacity)
                        : firstCapacity;
            void *memory = std::malloc(header + capacity * sizeof(Node));
            if (!memory)
                return false;
            Chunk *chunk = static_cast<Chunk *>(memory);
            chunk->next = nullptr;
            chunk->capacity = capacity;
            if (current)
                current->next = chunk;
            else
                chunks = chunk;
            current = chunk;
        }
        next = current->Nodes();
        limit = next + current->capacity;
        return true;
    }

    Chunk *chunks = nullptr;   // the first chunk; the others follow it
    Chunk *current = nullptr;  // the chunk nodes come from now
    Node *next = nullptr;
    Node *limit = nullptr;
    Node *spare = nullptr;  // dropped nodes, linked by nextSibling, taken before the chunks
    int32_t attempts = 0;
    int32_t failAt = 0;
    NodeAllocationProbe *probe;
};
