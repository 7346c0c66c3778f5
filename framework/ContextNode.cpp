/*
 * Builds trees of context nodes and turns them into styles. OpenChild and EndAndOpenSibling grow a
 * tree through the virtual CreateChild, and EmitStyles later walks it in text order, colours it
 * and destroys the nodes below the top. Parents and siblings are linked in both directions, and
 * the destructor unlinks a node, which both walks rely on to find the next one. Nodes must go
 * through Destroy, since they may come from a pool or from the heap. The text functions at the end
 * copy a node's bytes out of the document for comparison.
 */
#include "ContextNode.h"

#include <cstring>

#include "LexRequest.h"
#include "WordList.h"

ContextNode::ContextNode(int32_t kind_, int32_t start_) : start(start_), kind(kind_) {}

ContextNode::~ContextNode() {
    // Closes the gap in the sibling list, or moves the parent's first or last link when the node
    // stood at that end.
    if (parent) {
        if (prevSibling)
            prevSibling->nextSibling = nextSibling;
        else
            parent->firstChild = nextSibling;
        if (nextSibling)
            nextSibling->prevSibling = prevSibling;
        else
            parent->lastChild = prevSibling;
    }
    if (firstChild)  // most nodes die childless: no call for them
        DeleteChildren(this);
}

int ContextNode::StyleOf(LexRequest &) {
    return 0;
}

// Null when the node has no pool; OpenChild passes that on to its caller.
ContextNode *ContextNode::CreateChild(int32_t kind_, int32_t start_) {
    return pool ? pool->Make<ContextNode>(kind_, start_) : nullptr;
}

void ContextNode::OnAttached() {}

int ContextNode::ParentStyle(LexRequest &request) const {
    if (!parent)
        return 0;
    // During EmitStyles the parent's style is already stored and is reused; otherwise it is worked
    // out now.
    return parent->emitStyle != noStyle ? parent->emitStyle : parent->StyleOf(request);
}

void ContextNode::Destroy(ContextNode *node) {
    if (node->pooled) {
        // Read before the destructor runs, because the node's members may not be used after it.
        NodePool *owner = node->pool;
        node->~ContextNode();
        owner->Free(node);
    } else {
        delete node;
    }
}

void AppendChild(ContextNode *parent, ContextNode *child) {
    child->parent = parent;
    child->prevSibling = parent->lastChild;
    if (!parent->firstChild)
        parent->firstChild = child;
    else
        parent->lastChild->nextSibling = child;
    parent->lastChild = child;
}

ContextNode *OpenChild(ContextNode *parent, int32_t position, int32_t kind, int32_t length) {
    // A negative position means right after the parent's current extent: start 10 and length 4
    // place the child at 14.
    if (position < 0)
        position = parent->start + parent->length;
    ContextNode *child = parent->CreateChild(kind, position);
    if (!child)
        return nullptr;
    child->length = length;
    AppendChild(parent, child);
    // Called after linking, so an override can already reach the parent and siblings.
    child->OnAttached();
    return child;
}

// A node with start 10 and length 2 gets length 5 when the sibling opens at 15; with position -1
// it keeps length 2 and the sibling opens at 12. A node without a parent may still have its length
// changed, but gets no sibling.
ContextNode *EndAndOpenSibling(ContextNode *node, int32_t position, int32_t kind, int32_t length) {
    if (position < 0)
        position = node->start + node->length;
    else
        node->length = position - node->start;
    if (!node->parent)
        return nullptr;
    return OpenChild(node->parent, position, kind, length);
}

void EmitStyles(ContextNode *top, LexRequest &request) {
    // A walk over the parent links instead of recursion: a logical line may nest
    // references without bound, and the editor's thread has a small stack.
    ContextNode *node = top;
    // The end is fixed now, because `start` serves as a cursor that moves forward as children are
    // emitted.
    node->emitEnd = node->start + node->length;
    node->emitStyle = node->StyleOf(request);
    for (;;) {
        if (ContextNode *child = node->firstChild) {
            // Colours the node's own text before the child. ColourTo takes the last position
            // included, hence the - 1.
            if (node->start < child->start)
                request.ColourTo(child->start - 1, node->emitStyle);
            node = child;
            node->emitEnd = node->start + node->length;
            node->emitStyle = node->StyleOf(request);
            continue;
        }
        // All children are emitted: the tail takes the node's style.
        if (node->start < node->emitEnd) {
            request.ColourTo(node->emitEnd - 1, node->emitStyle);
            node->start = node->emitEnd;
        }
        // The top node survives with length 0 and its start at the end of what was emitted, so it
        // can take further children from there.
        node->length = 0;
        if (node == top) {
            node->emitStyle = ContextNode::noStyle;
            return;
        }
        ContextNode *parent = node->parent;
        // Unconditional: the cursor moves back when the child ended before it.
        parent->start = node->start;
        // Unlinks the node, so the parent's firstChild is now the next sibling and the loop
        // continues with it.
        ContextNode::Destroy(node);
        node = parent;
    }
}

void DeleteChildren(ContextNode *node) {
    // Leaves first, without recursion, so destroying a deep tree is safe on a small stack.
    ContextNode *current = node->firstChild;
    while (current) {
        if (current->firstChild) {
            current = current->firstChild;
            continue;
        }
        ContextNode *parent = current->parent;
        parent->firstChild = current->nextSibling;
        if (parent->firstChild)
            parent->firstChild->prevSibling = nullptr;
        else
            parent->lastChild = nullptr;
        // Already unlinked by hand above; clearing the parent keeps the destructor from doing it
        // again.
        current->parent = nullptr;
        ContextNode::Destroy(current);
        // Climbs to the parent, which may now be a leaf itself, but never to `node`, which must
        // not be destroyed here.
        current = parent == node ? node->firstChild : parent;
    }
}

int32_t TokenText(const ContextNode *node, LexRequest &request, char *buffer, int32_t size) {
    // Text that does not fit with its terminating zero is not cut short but gives an empty string:
    // size 64 takes at most 63 bytes. `size` must be at least 1.
    if (node && node->length > 0 && int64_t(node->length) + 1 <= size) {
        DocumentAccessor &accessor = request.accessor;
        const int32_t start = node->start;
        if (start >= accessor.windowStart && int64_t(start) + node->length <= accessor.windowEnd) {
            // The usual case, a word inside the read window: one copy.
            std::memcpy(buffer, accessor.buffer + (start - accessor.windowStart), size_t(node->length));
        } else {
            for (int32_t i = 0; i < node->length; i++)
                buffer[i] = accessor.RawCharAt(start + i);
        }
        buffer[node->length] = 0;
        return node->length;
    }
    buffer[0] = 0;
    return 0;
}

// The buffer must hold 64 bytes. Only ASCII letters change; other bytes stay as they are.
int32_t TokenTextLower(const ContextNode *node, LexRequest &request, char *buffer) {
    const int32_t count = TokenText(node, request, buffer, 64);
    for (int32_t i = 0; i < count; i++) {
        if (buffer[i] >= 'A' && buffer[i] <= 'Z')
            buffer[i] = char(buffer[i] - 'A' + 'a');
    }
    return count;
}

// A missing node, or text over 127 bytes, reads as empty and so equals only the empty word.
bool NodeTextIs(const ContextNode *node, LexRequest &request, const char *word) {
    char text[128];
    TokenText(node, request, text, sizeof text);
    return std::strcmp(text, word) == 0;
}

bool NodeTextInList(const ContextNode *node, LexRequest &request, const WordList &list) {
    char text[128];
    TokenText(node, request, text, sizeof text);
    return list.InList(text);
}
