// The context tree: building, emission, destruction and the text queries.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "ContextNode.h"
#include "LexRequest.h"
#include "MemoryDocument.h"
#include "TestLexer.h"
#include "WordList.h"

namespace {

/// A node whose style is its kind, and that counts how often its style is asked.
class KindNode : public ContextNode {
public:
    using ContextNode::ContextNode;
    // The count lets a test check that a node whose own text is split by its children is still
    // asked only once.
    int StyleOf(LexRequest &) override {
        styleCalls++;
        return kind;
    }
    // Children come from the pool and have the same type as their parent, which is what makes the
    // cast to KindNode in a test below valid. A node without a pool can create none and returns
    // null.
    ContextNode *CreateChild(int32_t kind_, int32_t start_) override {
        return pool ? pool->Make<KindNode>(kind_, start_) : nullptr;
    }
    int styleCalls = 0;
};

/// A node that takes its parent's style, as words and reference names do.
class InheritingNode : public ContextNode {
public:
    using ContextNode::ContextNode;
    // Kind 0 means no style of its own, so the answer comes from the parent; any other kind is
    // itself the style.
    int StyleOf(LexRequest &request) override { return kind ? kind : ParentStyle(request); }
    ContextNode *CreateChild(int32_t kind_, int32_t start_) override {
        return pool ? pool->Make<InheritingNode>(kind_, start_) : nullptr;
    }
};

/// A document of `size` bytes, a request over all of it, and a pool for the nodes.
struct Tree {
    // Without a text the document is filled with dots; with one, size is ignored.
    explicit Tree(int32_t size, std::string text = std::string())
        : document(text.empty() ? std::string(size_t(size), '.') : text),
          request(&document, nullptr, 0, document.Length()),
          pool(sizeof(KindNode)),
          root(0, 0) {
        root.pool = &pool;
        request.RestartAt(0);
    }
    // Flushes first, because styles may still be waiting in the accessor. Each style becomes one
    // digit, so styles have to stay below 10 for the strings to be readable.
    std::string Styles() {
        request.accessor.Flush();
        std::string styles;
        for (char style : document.Styles())
            styles += char('0' + style);
        return styles;
    }
    // The order of these members matters. The request is built from the document's length, so the
    // document comes first; the root comes last so that it is destroyed while its pool still
    // exists.
    MemoryDocument document;
    LexRequest request;
    NodePool pool;
    KindNode root;
};

// The kind comes before the length here, while the case table in EmissionShapes lists the length
// first.
ContextNode *Open(ContextNode *parent, int32_t start, int32_t kind, int32_t length) {
    return OpenChild(parent, start, kind, length);
}

}  // namespace

TEST(ContextNode, EmitsChildlessNodes) {
    Tree tree(16);
    ContextNode *node = Open(&tree.root, 10, 4, 4);
    ContextNode *empty = Open(&tree.root, 14, 5, 0);
    tree.root.length = 16;
    // Emission begins at byte 10, so the ten bytes before it keep style 0.
    tree.request.RestartAt(10);
    // Emit the children on their own first, as a lexer may.
    EmitStyles(node, tree.request);
    // Emitting moves the node's start to its old end, 10 + 4 = 14, and leaves it empty, so
    // emitting the same stretch again would style nothing.
    EXPECT_EQ(node->start, 14);
    EXPECT_EQ(node->length, 0);
    EmitStyles(empty, tree.request);
    EXPECT_EQ(empty->start, 14) << "an empty node keeps its start";
    EXPECT_EQ(tree.Styles(), "0000000000444400");
}

// A parent styles the gaps that its children leave. With a parent over 0 to 10 and a child at 3 of
// length 2, that gives three 1s, two 2s and five 1s. A child reaching to 8 in a parent ending at 5
// moves the parent's start to 8. In the last case the second child covers byte 1, which is already
// styled, so its 3 never appears.
TEST(ContextNode, EmissionShapes) {
    const struct {
        const char *name;
        int32_t parentStart, parentLength;
        std::vector<std::vector<int32_t>> children;  // start, length, kind, and optional grandchild
        const char *styles;
        int32_t parentStartAfter;
    } cases[] = {
        {"one child", 0, 10, {{3, 2, 2}}, "1112211111", 10},
        {"adjacent children", 0, 8, {{2, 2, 2}, {4, 2, 3}}, "11223311", 8},
        {"child past its parent", 0, 5, {{3, 5, 2}}, "11122222", 8},
        {"grandchild", 0, 10, {{2, 6, 2, 4, 2, 3}}, "1122332211", 10},
        {"child ending before a later start", 0, 6, {{1, 1, 2}, {1, 1, 3}}, "121111", 6},
    };
    for (const auto &c : cases) {
        // The document is as long as the expected styles, not as the parent, because a child may
        // reach past its parent.
        Tree tree(int32_t(std::string(c.styles).size()));
        ContextNode *parent = Open(&tree.root, c.parentStart, 1, c.parentLength);
        for (const auto &shape : c.children) {
            ContextNode *child = Open(parent, shape[0], shape[2], shape[1]);
            if (shape.size() > 3)
                Open(child, shape[3], shape[5], shape[4]);
        }
        EmitStyles(parent, tree.request);
        EXPECT_EQ(tree.Styles(), c.styles) << c.name;
        // After emission the parent is an empty node at the point reached, with its children gone
        // and both links cleared.
        EXPECT_EQ(parent->start, c.parentStartAfter) << c.name;
        EXPECT_EQ(parent->length, 0) << c.name;
        EXPECT_EQ(parent->firstChild, nullptr) << c.name;
        EXPECT_EQ(parent->lastChild, nullptr) << c.name;
    }
}

TEST(ContextNode, StyleIsAskedOncePerNodeAndSeesTheLatestKind) {
    Tree tree(12);
    KindNode *parent = static_cast<KindNode *>(Open(&tree.root, 0, 1, 12));
    // One-byte children at 1, 4, 7 and 10 split the parent's own text into five stretches, yet its
    // style must be asked only once.
    for (int32_t i = 0; i < 4; i++)
        Open(parent, 1 + 3 * i, 2, 1);
    parent->kind = 3;  // changed after the children were opened: the new kind decides
    EmitStyles(parent, tree.request);
    EXPECT_EQ(tree.Styles(), "323323323323");
    EXPECT_EQ(parent->styleCalls, 1);
}

TEST(ContextNode, OpenAndEndPositions) {
    Tree tree(40);
    ContextNode *parent = Open(&tree.root, 10, 1, 4);
    // A start of -1 means the parent's current end, here 10 + 4 = 14; any other start is taken as
    // given.
    EXPECT_EQ(Open(parent, -1, 2, 0)->start, 14);
    EXPECT_EQ(Open(parent, 12, 2, 0)->start, 12);

    ContextNode *node = Open(&tree.root, 20, 1, 5);
    // With -1 the node keeps its length and the sibling begins at its end, 20 + 5 = 25.
    ContextNode *sibling = EndAndOpenSibling(node, -1, 3, 1);
    EXPECT_EQ(node->length, 5);
    EXPECT_EQ(sibling->start, 25);
    EXPECT_EQ(sibling->length, 1);
    EXPECT_EQ(tree.root.lastChild, sibling);
    EXPECT_EQ(sibling->prevSibling, node);

    ContextNode *other = Open(&tree.root, 20, 1, 5);
    // An explicit position cuts the node there, so its length becomes 23 - 20 = 3.
    ContextNode *next = EndAndOpenSibling(other, 23, 3, 0);
    EXPECT_EQ(other->length, 3);
    EXPECT_EQ(next->start, 23);

    // Has neither parent nor pool, so no sibling can be opened, but its length is still set to 9 -
    // 5 = 4.
    KindNode lonely(0, 5);
    EXPECT_EQ(EndAndOpenSibling(&lonely, 9, 1, 0), nullptr);
    EXPECT_EQ(lonely.length, 4) << "a root still takes the new length";
}

TEST(ContextNode, DestroyingAChildRelinksItsNeighbours) {
    Tree tree(10);
    ContextNode *a = Open(&tree.root, 0, 1, 1);
    ContextNode *b = Open(&tree.root, 1, 1, 1);
    ContextNode *c = Open(&tree.root, 2, 1, 1);
    Open(b, 1, 2, 1);
    // Takes out the middle node, which has a child of its own, then the first, then the only one
    // left, so each kind of link to a neighbour or the parent is updated.
    ContextNode::Destroy(b);
    EXPECT_EQ(a->nextSibling, c);
    EXPECT_EQ(c->prevSibling, a);
    ContextNode::Destroy(a);
    ContextNode::Destroy(c);
    EXPECT_EQ(tree.root.firstChild, nullptr);
    EXPECT_EQ(tree.root.lastChild, nullptr);
}

TEST(ContextNode, EmissionAfterDoneStylesNothingButDestroysAll) {
    MemoryDocument document(std::string(10, '.'));
    // The request ends at byte 4 while the nodes cover 10. Styling stops after 1122, in the middle
    // of the first node, but the walk still has to free the nodes and move the root's start to 10.
    LexRequest request(&document, nullptr, 0, 4);
    NodePool pool(sizeof(KindNode));
    KindNode root(0, 0);
    root.pool = &pool;
    request.RestartAt(0);
    ContextNode *first = Open(&root, 0, 1, 6);
    Open(first, 2, 2, 2);
    Open(&root, 6, 3, 4);
    root.length = 10;
    EmitStyles(&root, request);
    request.accessor.Flush();
    EXPECT_TRUE(request.done);
    EXPECT_EQ(root.firstChild, nullptr);
    EXPECT_EQ(root.start, 10);
    const std::string expected = "1122000000";
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(document.Styles()[i], expected[i] - '0') << i;
}

TEST(ContextNode, TextQueries) {
    std::string text = "ELSEifDEF 09-\xc3\xa9 ";
    text += std::string(63, 'a') + std::string(64, 'b') + std::string(127, 'c') + std::string(128, 'd');
    Tree tree(0, text);
    char buffer[64];
    ContextNode *directive = Open(&tree.root, 0, 1, 9);
    EXPECT_EQ(TokenTextLower(directive, tree.request, buffer), 9);
    EXPECT_STREQ(buffer, "elseifdef");
    ContextNode *mixed = Open(&tree.root, 10, 1, 5);
    TokenTextLower(mixed, tree.request, buffer);
    EXPECT_STREQ(buffer, "09-\xc3\xa9");

    // The first part of the text is 16 bytes long, as its accented letter takes two. The runs of
    // a, b, c and d therefore start at 16, 79, 143 and 270.
    int32_t at = 16;
    ContextNode *fits = Open(&tree.root, at, 1, 63);
    ContextNode *tooLong = Open(&tree.root, at += 63, 1, 64);
    ContextNode *longest = Open(&tree.root, at += 64, 1, 127);
    ContextNode *longer = Open(&tree.root, at += 127, 1, 128);
    // A buffer of 64 holds 63 characters and the terminator. A longer text gives 0 and an empty
    // string, not a shortened text that could be taken for another word.
    EXPECT_EQ(TokenText(fits, tree.request, buffer, 64), 63);
    EXPECT_EQ(std::string(buffer), std::string(63, 'a'));
    EXPECT_EQ(TokenText(tooLong, tree.request, buffer, 64), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(TokenText(nullptr, tree.request, buffer, 64), 0);
    // 127 bytes is the longest text that can be compared. At 128 the text reads as empty, so it
    // equals "" and not even its own characters.
    EXPECT_TRUE(NodeTextIs(longest, tree.request, std::string(127, 'c').c_str()));
    EXPECT_TRUE(NodeTextIs(longer, tree.request, ""));
    EXPECT_FALSE(NodeTextIs(longer, tree.request, std::string(128, 'd').c_str()));

    WordList list;
    list.SetWords("ELSEifDEF other");
    EXPECT_TRUE(NodeTextInList(directive, tree.request, list));
    EXPECT_FALSE(NodeTextInList(mixed, tree.request, list));
    EXPECT_FALSE(NodeTextInList(nullptr, tree.request, list));
}

namespace {

// On the 256 KiB stack used below this leaves little more than one byte per level, so a walk that
// called itself for each level could not finish.
constexpr int32_t deepLevels = 200000;

/// Builds and emits a chain `deepLevels` deep, then builds another and destroys it unstyled.
void *DeepTree(void *result) {
    std::string text(size_t(deepLevels) + 2, '.');
    MemoryDocument document(text);
    LexRequest request(&document, nullptr, 0, document.Length());
    NodePool pool(sizeof(InheritingNode));
    InheritingNode root(0, 0);
    root.pool = &pool;
    request.RestartAt(0);
    // Only this outermost node has a style of its own. The nodes below have kind 0, so every byte
    // must come out as 5, including those inside the deepest ones.
    ContextNode *node = OpenChild(&root, 0, 5, int32_t(text.size()));
    for (int32_t i = 1; i <= deepLevels && node; i++)
        node = OpenChild(node, i, 0, 1);
    root.length = int32_t(text.size());
    EmitStyles(&root, request);
    request.accessor.Flush();
    bool ok = node != nullptr && root.firstChild == nullptr;
    for (char style : document.Styles())
        ok = ok && style == 5;
    // Emission left the root without children, so the second chain can grow from it.
    // DeleteChildren then takes it down without styling, which is a separate path from the one
    // above.
    node = &root;
    for (int32_t i = 0; i < deepLevels && node; i++)
        node = OpenChild(node, i, 0, 1);
    DeleteChildren(&root);
    ok = ok && root.firstChild == nullptr;
    *static_cast<bool *>(result) = ok;
    return nullptr;
}

}  // namespace

// Runs in its own thread because that is how the stack size can be chosen. The result comes back
// through ok, which is read only after the join.
TEST(ContextNode, DeepTreesAreSafeOnASmallStack) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    bool ok = false;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, DeepTree, &ok), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(ok);
}

TEST(NodePool, FailedCreationEndsThePassQuietly) {
    const std::string text = "alpha beta\ngamma delta epsilon\nzeta\n";
    TestLexer whole;
    MemoryDocument reference(text);
    whole.Lex(0, reference.Length(), 0, &reference);
    // A full pass gives both the reference styles and the number of nodes created, so the loop can
    // make each creation fail in turn.
    const int32_t created = whole.nodeProbe.lastPassCount;
    ASSERT_GT(created, 5);
    for (int32_t failAt = 1; failAt <= created; failAt++) {
        TestLexer lexer;
        // Has to be set before Lex, as it picks which creation of that pass fails.
        lexer.nodeProbe.failAt = failAt;
        MemoryDocument document(text);
        lexer.Lex(0, document.Length(), 0, &document);
        // What was styled before the failure is what the whole pass styles there.
        const int32_t styled = document.StylingPosition();
        if (failAt == 1) {
            EXPECT_EQ(styled, 0);
        }
        for (int32_t i = 0; i < styled; i++)
            ASSERT_EQ(document.Styles()[size_t(i)], reference.Styles()[size_t(i)]) << failAt << " at " << i;
        // The count includes the failed attempt, so equality shows that no further node was asked
        // for after it.
        EXPECT_EQ(lexer.nodeProbe.lastPassCount, failAt);
    }
}
