// The tree of nested syntactic contexts that both lexers build and emit.
#pragma once

#include <cstdint>

#include "NodePool.h"

class LexRequest;
class WordList;

/// One context of a context tree: a span of the document with a kind. Text inside the
/// node but outside its children takes the node's style when the tree is emitted.
class ContextNode {
public:
    ContextNode(int32_t kind, int32_t start);
    /// Unlinks the node from its parent and destroys its children.
    virtual ~ContextNode();
    /// The style of the node's own text; asked only while the node is emitted.
    virtual int StyleOf(LexRequest &request);
    /// A new, unlinked node of the same family, or null when none could be made.
    virtual ContextNode *CreateChild(int32_t kind, int32_t start);
    /// Called once, right after OpenChild linked the node under its parent.
    virtual void OnAttached();

    ContextNode(const ContextNode &) = delete;
    ContextNode &operator=(const ContextNode &) = delete;

    /// The style of the parent, computed once per emission and kept while it runs,
    /// so a deep chain of nodes that take their parent's style costs linear time.
    int ParentStyle(LexRequest &request) const;

    /// Ends a node that CreateChild made: runs its destructor and returns its memory.
    static void Destroy(ContextNode *node);

    ContextNode *parent = nullptr;
    ContextNode *firstChild = nullptr;
    ContextNode *lastChild = nullptr;
    ContextNode *nextSibling = nullptr;
    ContextNode *prevSibling = nullptr;
    int32_t start;
    int32_t length = 0;
    int32_t kind;

    /// Where this node's children come from; a pass sets it on its root.
    NodePool *pool = nullptr;

private:
    friend class NodePool;
    friend void EmitStyles(ContextNode *node, LexRequest &request);
    static constexpr int32_t noStyle = -1;

    bool pooled = false;          // memory came from `pool`, not from the caller
    int32_t emitEnd = 0;          // the node's end when its emission began
    int32_t emitStyle = noStyle;  // StyleOf, while the node is being emitted
};

template <class T>
T *NodePool::Make(int32_t kind, int32_t start) {
    void *memory = Allocate(sizeof(T));
    if (!memory)
        return nullptr;
    T *node = new (memory) T(kind, start);
    node->pool = this;
    node->pooled = true;
    return node;
}

/// Opens a child of `parent` at `position` (negative: the parent's current end).
ContextNode *OpenChild(ContextNode *parent, int32_t position, int32_t kind, int32_t length);
/// Ends `node` at `position` (negative: its current end) and opens a sibling there;
/// null for a root.
ContextNode *EndAndOpenSibling(ContextNode *node, int32_t position, int32_t kind, int32_t length);
/// Styles the node's span and its children's, destroys the children, and leaves the
/// node empty at the end of the emitted text. Works without recursion, so any depth
/// of nesting is safe on a small stack.
void EmitStyles(ContextNode *node, LexRequest &request);
/// Destroys all children of the node without styling anything.
void DeleteChildren(ContextNode *node);
/// Links an unlinked node as the parent's last child.
void AppendChild(ContextNode *parent, ContextNode *child);

/// Copies the node's text, zero-terminated, into a buffer of `size` bytes and returns
/// its length; a text that does not fit is read as empty.
int32_t TokenText(const ContextNode *node, LexRequest &request, char *buffer, int32_t size);
/// TokenText into a 64-byte buffer, with A to Z lower-cased.
int32_t TokenTextLower(const ContextNode *node, LexRequest &request, char *buffer);
/// Whether the node's text (up to 127 bytes) equals `word`.
bool NodeTextIs(const ContextNode *node, LexRequest &request, const char *word);
/// Whether the node's text (up to 127 bytes) is in `list`.
bool NodeTextInList(const ContextNode *node, LexRequest &request, const WordList &list);
