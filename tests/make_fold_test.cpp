// Fold levels written by the Make lexer during its pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorSession.h"
#include "MemoryDocument.h"
#include "make/MakeLexer.h"
#include "make_test_support.h"

using namespace make;

namespace {

using Levels = std::vector<int32_t>;

struct FoldCase {
    const char *name;
    const char *text;
    Levels levels;
};

class MakeFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(MakeFold, WritesTheLevels) {
    const FoldCase &c = GetParam();
    MemoryDocument document(c.text);
    MakeLexer *lexer = maketest::NewLexer();
    lexer->Lex(0, document.Length(), 0, &document);
    lexer->Release();
    EXPECT_EQ(document.Levels(), c.levels) << c.text;
    EXPECT_EQ(document.outOfRangeWrites, 0);
}

// The empty line after a final line end holds no byte; the pass writes it as the blank
// line it is, 0x1400.
const FoldCase foldCases[] = {
    {"RuleRecipesBlankRule",
     "all: a\n\tcc a\n\tld a\n\nb: c\n",
     {0x2400, 0x402, 0x402, 0x1400, 0x400, 0x1400}},
    {"BlankBeforeRecipe", "\n\tcc\n", {0x3400, 0x402, 0x1400}},
    {"ContinuedAssignment", "A = 1 \\\n  2 \\\n  3\nB = 1\n", {0x2400, 0x401, 0x401, 0x400, 0x1400}},
    {"ContinuedAssignmentBeforeRecipe",
     "A = 1 \\\n  2 \\\n  3\n\tx\n",
     {0x2400, 0x401, 0x2401, 0x402, 0x1400}},
    {"ContinuedRecipe", "a:\n\tcc \\\n\t  x\nb:\n", {0x2400, 0x402, 0x402, 0x400, 0x1400}},
    {"CommentAndBlankLinesAreWhite", "# x\n  \n\t\nA = 1\n", {0x1400, 0x1400, 0x1400, 0x400, 0x1400}},
    {"RuleColonResetsDepth", "\ta: b\n", {0x402, 0x1400}},
    {"LastLineWithoutLineEnd", "a:\n\tcc", {0x2400, 0x402}},
    {"CrLfLines", "a:\r\n\tcc\r\n", {0x2400, 0x402, 0x1400}},
    {"CrLines", "a:\r\tcc\r", {0x2400, 0x402, 0x1400}},
    // A lone "$" before a line end leaves the line count in step.
    {"DollarBeforeLf", "A = $\n\tx\nb:\n", {0x2400, 0x402, 0x400, 0x1400}},
    {"DollarBeforeCr", "A = $\r\tx\rb:\r", {0x2400, 0x402, 0x400, 0x1400}},
    {"DollarBeforeCrLf", "A = $\r\n\tx\r\nb:\r\n", {0x2400, 0x402, 0x400, 0x1400}},
    {"DollarEndsARecipeLine", "\tx $\nb:\n", {0x402, 0x400, 0x1400}},
    // A backslash as the last byte continues nothing: no header, no level past the end.
    {"BackslashAtEnd", "A = 1 \\", {0x400}},
    {"BackslashAtEndOfRecipe", "a:\n\tcc \\", {0x2400, 0x402}},
    {"ContinuationBeforeEnd", "A = 1 \\\n", {0x2400, 0x401}},
};

INSTANTIATE_TEST_SUITE_P(Make, MakeFold, ::testing::ValuesIn(foldCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct EmptyLastLineCase {
    const char *name;
    const char *text;
    int32_t position;  // where the edit happens
    int32_t removed;   // bytes deleted there
    const char *inserted;
    Levels levels;  // after the edit and a restyle from the start
};

class MakeFoldEmptyLastLine : public ::testing::TestWithParam<EmptyLastLineCase> {};

// The empty last line must not keep the level of the line an edit took away or split.
TEST_P(MakeFoldEmptyLastLine, IsWrittenAfterAnEdit) {
    const EmptyLastLineCase &c = GetParam();
    EditorSession session(CreateMakeLexer(), c.text);
    session.StyleAll();
    if (c.removed > 0)
        session.Delete(c.position, c.removed);
    if (*c.inserted)
        session.Insert(c.position, c.inserted);
    session.Invalidate(0);
    session.StyleAll();
    EXPECT_EQ(session.Document().Levels(), c.levels);
    EXPECT_EQ(session.Document().Levels(), maketest::LexLevels(session.Document().Text()));
}

const EmptyLastLineCase emptyLastLineCases[] = {
    {"RecipeDeleted", "a:\n\tb\n", 3, 3, "", {0x400, 0x1400}},
    {"LineEndTypedAfterRecipe", "a:\n\tb", 5, 0, "\n", {0x2400, 0x402, 0x1400}},
    {"ContinuedLineCut", "A = 1 \\\n  2\n", 8, 4, "", {0x2400, 0x401}},
    {"CrLfAfterRecipe", "a:\r\n\tb\r\n\tc", 8, 2, "", {0x2400, 0x402, 0x1400}},
};

INSTANTIATE_TEST_SUITE_P(Make, MakeFoldEmptyLastLine, ::testing::ValuesIn(emptyLastLineCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MakeFoldOff, WritesNoLevel) {
    MemoryDocument document("all: a\n\tcc a\n\nA = 1 \\\n 2\n");
    MakeLexer *lexer = maketest::NewLexer({{"fold", "0"}});
    document.EnableLog(true);
    lexer->Lex(0, document.Length(), 0, &document);
    lexer->Release();
    for (const DocumentCall &call : document.log)
        EXPECT_NE(call.kind, DocumentCall::SetLevel);
    EXPECT_EQ(document.Levels(), Levels(document.LineCount(), 0x400));
}

TEST(MakeFoldOff, FoldCallDoesNothing) {
    MemoryDocument document("all: a\n\tcc a\n");
    MakeLexer *lexer = maketest::NewLexer();
    document.EnableLog(true);
    lexer->Fold(0, document.Length(), 0, &document);
    lexer->Release();
    EXPECT_TRUE(document.log.empty());
}

TEST(MakeFold, RestartRejudgesTheLineBefore) {
    // Styled once whole, then again from the recipe: the rule line stays a header, and
    // its stored level is rewritten with the header judged against the recipe line.
    MemoryDocument document("x:\nall: a\n\tcc a\n");
    MakeLexer *lexer = maketest::NewLexer();
    lexer->Lex(0, document.Length(), 0, &document);
    const Levels whole = document.Levels();
    document.EnableLog(true);
    const int32_t recipe = int32_t(document.Text().find('\t'));
    lexer->Lex(unsigned(recipe), document.Length() - recipe, 0, &document);
    lexer->Release();
    EXPECT_EQ(document.Levels(), whole);
    // One logical line back for folding: the pass restarts at "all: a", and first
    // rewrites "x:" before it.
    ASSERT_FALSE(document.log.empty());
    bool sawStart = false;
    for (const DocumentCall &call : document.log) {
        if (call.kind == DocumentCall::StartStyling) {
            EXPECT_EQ(call.first, 3);
            sawStart = true;
        }
        if (call.kind == DocumentCall::SetLevel) {
            EXPECT_EQ(call.first, 0);
            EXPECT_EQ(call.second, 0x400);
            break;
        }
    }
    EXPECT_TRUE(sawStart);
}

}  // namespace
