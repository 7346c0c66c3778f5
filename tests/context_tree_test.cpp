// The typed context tree: shapes of emission, the "at the end" operations, chunk reuse,
// failed creations and deep nesting.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "ContextTree.h"
#include "LexRequest.h"
#include "MemoryDocument.h"
#include "NodeProbeSeam.h"
#include "TestLexer.h"

namespace {

/// Style context of the test nodes: a style added to every kind.
struct Shift {
    // StyleOf leaves kind 0 out of the shift: with a shift of 3, kind 2 gives 5 while kind 0 still
    // takes its parent's style.
    int by;
};

/// A node whose style is its kind, or its parent's style for kind 0.
struct KindNode : TreeNode<KindNode> {
    KindNode(int32_t kind, int32_t start) : TreeNode(kind, start) {}
    int StyleOf(const Shift &shift) const {
        // Reads the parent's emitStyle, so a parent has to get its style before any child of kind
        // 0 is asked for its own.
        if (kind == 0)
            return parent ? parent->emitStyle : 0;
        return kind + shift.by;
    }
};

// Member order matters: request is built on the address of document, so document has to be
// declared, and so constructed, first.
struct Fixture {
    explicit Fixture(int32_t size, NodeAllocationProbe *probe = nullptr)
        : document(std::string(size_t(size), '.')),
          request(&document, nullptr, 0, size),
          tree(probe),
          root(0, 0) {
        request.RestartAt(0);
    }
    // Returns one digit for each byte of the whole document, so a test can compare a picture such
    // as "0550". Only styles 0 to 9 read as digits.
    std::string Emit(int by = 0) {
        tree.EmitAndRelease(&root, request, Shift{by});
        // Styles can still sit in the accessor's buffer after emission, so they are flushed before
        // the document is read.
        request.accessor.Flush();
        std::string styles;
        for (char style : document.Styles())
            styles += char('0' + style);
        return styles;
    }
    MemoryDocument document;
    LexRequest request;
    ContextTree<KindNode> tree;
    KindNode root;
};

struct Span {
    // Nodes are made in list order, so a span may name only a span that stands before it.
    int parent;  // index of the parent in the case's list, -1 for the root
    int32_t start;
    int32_t length;
    int32_t kind;
};

struct EmitCase {
    const char *name;
    int32_t rootLength;
    std::vector<Span> spans;
    // One digit per byte. The length of this string also sets the size of the document.
    const char *styles;
    // Where the root stands after emission, which is not always its old end: with root length 5
    // and a child of 5 bytes at 3, it is 8.
    int32_t rootStartAfter;
};

class ContextTreeEmit : public ::testing::TestWithParam<EmitCase> {};

TEST_P(ContextTreeEmit, StylesTheInnermostNode) {
    const EmitCase &c = GetParam();
    Fixture f(int32_t(std::string(c.styles).size()));
    f.root.length = c.rootLength;
    std::vector<KindNode *> made;
    for (const Span &span : c.spans) {
        KindNode *parent = span.parent < 0 ? &f.root : made[size_t(span.parent)];
        made.push_back(f.tree.OpenChild(parent, span.start, span.kind, span.length));
        ASSERT_NE(made.back(), nullptr);
    }
    EXPECT_EQ(f.Emit(), c.styles);
    // Emission moves the root past what it covered and leaves it empty and childless, ready for
    // the next line.
    EXPECT_EQ(f.root.start, c.rootStartAfter);
    EXPECT_EQ(f.root.length, 0);
    EXPECT_EQ(f.root.firstChild, nullptr);
    EXPECT_EQ(f.root.lastChild, nullptr);
}

// In OneChild the root covers 0 to 9 and the child bytes 3 and 4, so the root's style 0 shows on
// both sides of "55". In the grandchild case, byte 2 would read 0 if the inner node did not take
// style 5 from its parent.
const EmitCase emitCases[] = {
    {"ChildlessRoot", 4, {}, "0000", 4},
    {"OneChild", 10, {{-1, 3, 2, 5}}, "0005500000", 10},
    {"AdjacentChildren", 8, {{-1, 2, 2, 5}, {-1, 4, 2, 6}}, "00556600", 8},
    {"ChildPastTheParentsEnd", 5, {{-1, 3, 5, 5}}, "00055555", 8},
    {"GrandchildTakesItsParentsStyle", 6, {{-1, 1, 4, 5}, {0, 2, 1, 0}}, "055550", 6},
    {"EmptyChild", 3, {{-1, 1, 0, 5}}, "000", 3},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ContextTreeEmit, ::testing::ValuesIn(emitCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ContextTree, OpensAtTheCurrentEnd) {
    Fixture f(32);
    f.root.start = 10;
    f.root.length = 4;
    KindNode *child = f.tree.OpenChildAtEnd(&f.root, 1, 3);
    ASSERT_NE(child, nullptr);
    // The root starts at 10 and is 4 long, so its end is 14.
    EXPECT_EQ(child->start, 14);
    EXPECT_EQ(child->parent, &f.root);
    // A sibling at the child's end leaves the child as it is.
    KindNode *sibling = f.tree.OpenSiblingAtEnd(child, 2, 0);
    ASSERT_NE(sibling, nullptr);
    // The child's start of 14 plus its length of 3.
    EXPECT_EQ(sibling->start, 17);
    EXPECT_EQ(child->length, 3);
    EXPECT_EQ(child->nextSibling, sibling);
    EXPECT_EQ(sibling->prevSibling, child);
    EXPECT_EQ(f.root.lastChild, sibling);
    // Ending at a position cuts the node there.
    KindNode *third = f.tree.EndAndOpenSibling(sibling, 20, 3, 1);
    ASSERT_NE(third, nullptr);
    // The sibling was opened with length 0; ending it at 20 makes it 20 - 17 = 3 long.
    EXPECT_EQ(sibling->length, 3);
    EXPECT_EQ(third->start, 20);
    // A root has no siblings, but its length is still set.
    EXPECT_EQ(f.tree.EndAndOpenSibling(&f.root, 12, 1, 0), nullptr);
    // The length is set from the given end, 12 - 10 = 2, although the call returns null.
    EXPECT_EQ(f.root.length, 2);
    EXPECT_EQ(f.tree.OpenSiblingAtEnd(&f.root, 1, 0), nullptr);
}

TEST(ContextTree, ReusesItsChunksAfterEachEmission) {
    // A line of 1000 nested nodes, then many short lines: memory stays that of the
    // deepest line, and every node is fresh (links and length reset).
    Fixture f(4000);
    KindNode *node = &f.root;
    for (int32_t i = 0; i < 1000; i++)
        node = f.tree.OpenChild(node, i, 1 + i % 3, 1);
    ASSERT_NE(node, nullptr);
    f.tree.EmitAndRelease(&f.root, f.request, Shift{0});
    // These pointers outlive their nodes, which each emission releases, so they are only compared
    // as addresses and never followed.
    std::vector<const KindNode *> seen;
    for (int line = 0; line < 100; line++) {
        // The emission before this left the root empty at its new start, so each word opens right
        // where the last line ended.
        KindNode *word = f.tree.OpenChildAtEnd(&f.root, 2, 3);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->firstChild, nullptr);
        EXPECT_EQ(word->nextSibling, nullptr);
        EXPECT_EQ(word->length, 3);
        seen.push_back(word);
        f.tree.EmitAndRelease(&f.root, f.request, Shift{0});
    }
    // Every short line took the same first slot again.
    for (const KindNode *word : seen)
        EXPECT_EQ(word, seen.front());
}

TEST(ContextTree, AFailedCreationLinksNothing) {
    // Lets the first, second and third creation fail in turn, so a failure is met with no sibling
    // yet, between two, and after the last.
    for (int32_t failAt = 1; failAt <= 3; failAt++) {
        NodeAllocationProbe probe;
        probe.failAt = failAt;
        {
            // The inner block destroys the tree before lastPassCount is read, while the probe,
            // declared outside, outlives the tree that was given its address.
            Fixture f(16, &probe);
            KindNode *made[3] = {};
            for (int32_t i = 0; i < 3; i++)
                made[i] = f.tree.OpenChild(&f.root, i, 1, 1);
            for (int32_t i = 0; i < 3; i++)
                EXPECT_EQ(made[i] == nullptr, i + 1 == failAt) << failAt;
            int32_t children = 0;
            for (const KindNode *child = f.root.firstChild; child; child = child->nextSibling)
                children++;
            // The two nodes that were made are still linked to each other, even when the failed
            // one would have stood between them.
            EXPECT_EQ(children, 2);
        }
        // The failed attempt is counted too, and the creations after it still go ahead.
        EXPECT_EQ(probe.lastPassCount, 3);
    }
}

TEST(ContextTree, PassesTheStyleContext) {
    Fixture f(4);
    f.root.length = 4;
    f.tree.OpenChild(&f.root, 1, 2, 2);
    // The child of kind 2 covers bytes 1 and 2 and gets 2 + 3 = 5.
    EXPECT_EQ(f.Emit(3), "0550");  // the root, kind 0 without a parent, is 0
}

TEST(ContextTree, EmissionAfterDoneStylesNothingButReleasesAll) {
    MemoryDocument document(std::string(10, '.'));
    // The range ends at 4 while the tree reaches 10, so the request is done in the middle of the
    // emission.
    LexRequest request(&document, nullptr, 0, 4);
    ContextTree<KindNode> tree;
    KindNode root(0, 0);
    request.RestartAt(0);
    KindNode *first = tree.OpenChild(&root, 0, 1, 6);
    tree.OpenChild(first, 2, 2, 2);
    tree.OpenChild(&root, 6, 3, 4);
    root.length = 10;
    tree.EmitAndRelease(&root, request, Shift{0});
    request.accessor.Flush();
    EXPECT_TRUE(request.done);
    EXPECT_EQ(root.firstChild, nullptr);
    EXPECT_EQ(root.start, 10);
    // Bytes 0 and 1 come from the first node and 2 and 3 from its child. The first node's tail at
    // 4 and the whole third node lie past the range and keep style 0.
    const std::string expected = "1122000000";
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(document.Styles()[i], expected[i] - '0') << i;
}

// On the 256 KB stack used below this leaves little more than one byte per level, so one stack
// frame per level would overflow it.
constexpr int32_t deepLevels = 200000;

/// Builds and emits a chain `deepLevels` deep whose nodes take their parent's style,
/// then builds another and drops it unstyled.
void *DeepTree(void *result) {
    // The two extra bytes leave one on each side of the nested nodes, which stand at 1 to 200000;
    // bytes 0 and 200001 belong to the outermost node alone.
    std::string text(size_t(deepLevels) + 2, '.');
    MemoryDocument document(text);
    LexRequest request(&document, nullptr, 0, document.Length());
    ContextTree<KindNode> tree;
    KindNode root(0, 0);
    request.RestartAt(0);
    KindNode *node = tree.OpenChild(&root, 0, 5, int32_t(text.size()));
    for (int32_t i = 1; i <= deepLevels && node; i++)
        node = tree.OpenChild(node, i, 0, 1);
    root.length = int32_t(text.size());
    tree.EmitAndRelease(&root, request, Shift{0});
    request.accessor.Flush();
    bool ok = node != nullptr && root.firstChild == nullptr;
    // Only the outermost node has kind 5, so a 5 on every byte shows that the style was handed
    // down through all the levels.
    for (char style : document.Styles())
        ok = ok && style == 5;
    // This chain is never emitted, so it is the tree's destructor, at the return, that has to drop
    // it.
    node = &root;
    for (int32_t i = 0; i < deepLevels && node; i++)
        node = tree.OpenChild(node, i, 0, 1);
    ok = ok && node != nullptr;
    *static_cast<bool *>(result) = ok;
    return nullptr;
}

TEST(ContextTree, DeepTreesAreSafeOnASmallStack) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    bool ok = false;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, DeepTree, &ok), 0);
    // The thread writes to ok, a local of this test, so it must have ended before ok is read or
    // goes out of scope.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(ok);
}

TEST(ContextTree, AFailedCreationEndsAPassQuietly) {
    const std::string text = "alpha beta\ngamma delta epsilon\nzeta\n";
    TestLexer whole;
    MemoryDocument reference(text);
    whole.Lex(0, reference.Length(), 0, &reference);
    const int32_t created = NodeProbeSeam::Of(whole).lastPassCount;
    // The loop below runs once per creation, so a lexer that made few or no nodes would let the
    // test pass without checking much.
    ASSERT_GT(created, 5);
    for (int32_t failAt = 1; failAt <= created; failAt++) {
        TestLexer lexer;
        NodeProbeSeam::Of(lexer).failAt = failAt;
        MemoryDocument document(text);
        lexer.Lex(0, document.Length(), 0, &document);
        // What was styled before the failure is what the whole pass styles there.
        const int32_t styled = document.StylingPosition();
        if (failAt == 1) {
            EXPECT_EQ(styled, 0);
        }
        for (int32_t i = 0; i < styled; i++)
            ASSERT_EQ(document.Styles()[size_t(i)], reference.Styles()[size_t(i)]) << failAt << " at " << i;
        // The lexer attempts no creation after the failed one, unlike the direct OpenChild calls
        // of AFailedCreationLinksNothing, which go on to 3.
        EXPECT_EQ(NodeProbeSeam::Of(lexer).lastPassCount, failAt);
    }
}

}  // namespace
