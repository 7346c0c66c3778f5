// The fold levels the Mib lexer writes, line by line.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "EditorSession.h"
#include "LexRequest.h"
#include "mib/MibContextMachine.h"
#include "mib/MibKinds.h"
#include "mib/MibLexState.h"
#include "mib_test_support.h"

using namespace mib;

namespace {

struct FoldCase {
    const char *name;
    const char *text;
    std::vector<int32_t> levels;  // one per line; the empty line after a final line end is a blank line
};

void PrintTo(const FoldCase &c, std::ostream *out) {
    *out << c.name;
}

class MibFoldTest : public testing::TestWithParam<FoldCase> {};

TEST_P(MibFoldTest, WritesTheLevelOfEveryLine) {
    const FoldCase &c = GetParam();
    EXPECT_EQ(mibtest::LexWhole(c.text).levels, c.levels);
}

const FoldCase foldCases[] = {
    {"MultiLineObjectType",
     "x OBJECT IDENTIFIER ::= { a 1 }\n"
     "ifIndex OBJECT-TYPE\n"
     "    SYNTAX      InterfaceIndex\n"
     "    MAX-ACCESS  read-only\n"
     "    STATUS      current\n"
     "    DESCRIPTION\n"
     "        \"A unique value.\"\n"
     "    ::= { ifEntry 1 }\n"
     "\n",
     {0x2400, 0x2400, 0x401, 0x401, 0x401, 0x2401, 0x402, 0x401, 0x1400, 0x1400}},
    {"StringOverTwoLines",
     "x OBJECT-TYPE\n    DESCRIPTION\n        \"one\n        two\"\n    ::= { a 1 }\n",
     {0x2400, 0x2401, 0x2402, 0x402, 0x401, 0x1400}},
    {"CommentBlockBetweenDefinitions",
     "a OBJECT IDENTIFIER ::= { b 1 }\n"
     "-- one\n"
     "-- two\n"
     "\n"
     "-- three\n"
     "c OBJECT IDENTIFIER ::= { d 2 }\n",
     {0x2400, 0x2400, 0x401, 0x1401, 0x401, 0x2400, 0x1400}},
    {"BraceAloneOnItsLine",
     "Foo ::= SEQUENCE\n{\n    a B,\n    c D\n}\n",
     {0x2400, 0x2401, 0x402, 0x402, 0x401, 0x1400}},
    {"BraceAfterABlankLine",  // opens and closes on its line: no header
     "Foo ::= SEQUENCE\n\n{ a B }\n",
     {0x2400, 0x1400, 0x401, 0x1400}},
    {"ImportList",
     "IMPORTS\n    a, b\n    FROM M;\nx\n",  // a single word waits for the next line
     {0x2400, 0x401, 0x401, 0x400, 0x1400}},
    {"MacroDefinition",
     "X MACRO ::=\nBEGIN\n    TYPE NOTATION ::= y\nEND\n",
     {0x2400, 0x401, 0x401, 0x401, 0x1400}},
    {"TextualConventionEndsAtSyntax",
     "T ::= TEXTUAL-CONVENTION\n    STATUS current\n    SYNTAX Integer32\nnext\n",
     {0x2400, 0x401, 0x401, 0x400, 0x1400}},
    {"CrLfLines", "a OBJECT-TYPE\r\n    ::= { b 1 }\r\n", {0x2400, 0x401, 0x1400}},
    {"LoneCrLines",
     "-- one\r-- two\ra OBJECT-TYPE\r    ::= { b 1 }\r",
     {0x2400, 0x401, 0x2400, 0x401, 0x1400}},
    // The brace completes the definition and styles the end of the range; the pass
    // still finishes its line, so the level of the last line is written.
    {"NoLineEndAtTheEnd", "a OBJECT-TYPE\n    ::= { b 1 }", {0x2400, 0x401}},
    {"EndWithoutLineEnd", "x OBJECT-TYPE\n  DESCRIPTION \"d\" END", {0x2400, 0x2401}},
};

// Removing the last line leaves the empty line after it with the level of the removed
// line; restyled, it must become the blank line a fresh lex writes there, here inside the
// comment block of the line before (once written only when no emission ended the pass
// before it).
TEST(MibFoldEditTest, TheEmptyLastLineTakesAFreshLevelAfterTheLineBeforeItIsRemoved) {
    const std::string head = "x OBJECT IDENTIFIER ::= { a 1 }\n-- one\n";
    EditorSession session(CreateMibLexer(), head + "-- two\n");
    session.StyleAll();
    EXPECT_EQ(session.Document().Levels(), (std::vector<int32_t>{0x2400, 0x2400, 0x401, 0x1401}));
    session.Delete(int32_t(head.size()), 7);
    session.Invalidate(0);
    session.StyleAll();
    EXPECT_EQ(session.Document().Levels(), (std::vector<int32_t>{0x2400, 0x2400, 0x1401}));
    EXPECT_EQ(session.Document().Levels(), mibtest::LexWhole(head).levels);
}

INSTANTIATE_TEST_SUITE_P(Cases, MibFoldTest, testing::ValuesIn(foldCases),
                         [](const testing::TestParamInfo<FoldCase> &info) { return info.param.name; });

TEST(MibFoldOptionTest, FoldOffWritesNoLevelAndChangesNothingElse) {
    const std::string text =
        mibtest::Definitions(30) + "-- a comment block\n-- of two lines\nX ::= SEQUENCE {\n  a B }\n\"open\n";
    MemoryDocument document(text);
    MibLexer *lexer = mibtest::NewMib();
    lexer->PropertySet("fold", "0");
    document.EnableLog(true);
    lexer->Lex(0, document.Length(), 0, &document);
    for (const DocumentCall &call : document.log)
        EXPECT_NE(call.kind, DocumentCall::SetLevel);
    const auto on = mibtest::LexWhole(text);
    EXPECT_EQ(mibtest::StyleText(document.Styles()), on.styles);
    EXPECT_EQ(mibtest::RestartPoints(*lexer), on.restartPoints);
    lexer->Release();
}

TEST(MibFoldOptionTest, PointsDoNotDependOnLevelsReadBack) {
    // The type after a SYNTAX on an earlier line takes the level stored for the line before,
    // which is only written while folding; END then completes the definition on that line.
    const std::string text = "T ::= TEXTUAL-CONVENTION\n    STATUS current\n    SYNTAX\n        Foo END\nx\n";
    const auto withSpacing1 = [](bool fold) {
        return [fold](MibLexer &lexer) {
            lexer.fold = fold;
            lexer.restarts.restartSpacing = 1;
        };
    };
    const auto on = mibtest::LexWhole(text, withSpacing1(true));
    const auto off = mibtest::LexWhole(text, withSpacing1(false));
    EXPECT_EQ(off.restartPoints, on.restartPoints);
    EXPECT_EQ(off.styles, on.styles);
}

/// A pass state over a document, for driving the context machine directly.
class Machine {
public:
    explicit Machine(const std::string &text)
        : document(text),
          request(&document, owned.lexer, 0, document.Length()),
          state(request, owned.lexer, 0) {}

    /// Runs one token of `kind` and `length` at `position` through OnToken.
    MibNode *Token(int32_t kind, int32_t position, int32_t length) {
        state.tokenKind = kind;
        state.position = position;
        state.tokenLength = length;
        state.tokenEnd = position + length;
        state.ch = request.accessor.CharAt(position, 0);
        state.current = OnToken(state);
        return state.current;
    }

    mibtest::OwnedLexer owned;
    MemoryDocument document;
    LexRequest request;
    MibLexState state;
};

TEST(MibFoldLevelTest, AClosingNeverTakesALevelBelowZero) {
    // A quotation mark and a brace that close where nothing left a level to close.
    Machine m("\"x\" {}");
    ASSERT_NE(m.Token(TokQuoteOpen, 0, 1), nullptr);
    m.state.fold.lineFlags = 0;
    m.state.fold.nextLevel = 0;
    m.Token(TokQuoteClose, 2, 1);
    EXPECT_EQ(m.state.fold.lineLevel, 0);

    ASSERT_NE(m.Token(TokBraceOpen, 4, 1), nullptr);
    m.state.fold.lineFlags = 0;
    m.state.fold.nextLevel = 0;
    m.Token(TokBraceClose, 5, 1);
    EXPECT_EQ(m.state.fold.lineLevel, 0);
}

TEST(MibFoldLevelTest, AStrayQuotationMarkClimbsALevelPerLineUpToFifteen) {
    // After a stray quotation mark every line closes one string and opens the next, and
    // each opening builds on the level of the closing line: the depth climbs a line at a
    // time up to 15, the most that the four bits PreviousLineLevel reads back can hold.
    std::string text = "A \"\n";
    for (int i = 0; i < 3100; i++)
        text += "\" \"\n";
    const std::vector<int32_t> levels = mibtest::LexWhole(text).levels;
    ASSERT_EQ(levels.size(), 3102u);
    EXPECT_EQ(levels[0], 0x2400);
    for (int line = 1; line <= 15; line++)
        EXPECT_EQ(levels[size_t(line)], 0x2400 + line) << "line " << line;
    for (size_t line = 1; line <= 3100; line++)
        ASSERT_EQ(levels[line], 0x2400 + std::min<int32_t>(int32_t(line), 15)) << "line " << line;
}

TEST(MibFoldLevelTest, PreviousLineLevelSkipsWhiteLines) {
    Machine m("a\nb\nc\nd\n");
    m.document.SetLevel(0, 0x2403);
    m.document.SetLevel(1, 0x1405);
    m.document.SetLevel(2, 0x1406);
    m.state.line = 3;
    EXPECT_EQ(PreviousLineLevel(m.state), 3);
    m.state.line = 1;
    EXPECT_EQ(PreviousLineLevel(m.state), 3);
    m.state.line = 0;
    EXPECT_EQ(PreviousLineLevel(m.state), 0);
    // Only white lines before: the level of the first of them.
    m.document.SetLevel(0, 0x1402);
    m.state.line = 3;
    EXPECT_EQ(PreviousLineLevel(m.state), 2);
}

}  // namespace
