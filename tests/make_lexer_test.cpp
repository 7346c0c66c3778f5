// The Make lexer object and the styles of whole lines, through the in-memory document.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <string>
#include <utility>

#include "LexRequest.h"
#include "MemoryDocument.h"
#include "NodeProbeSeam.h"
#include "make/MakeKinds.h"
#include "make/MakeLexer.h"
#include "make/MakeNode.h"
#include "make_test_support.h"

using namespace make;

namespace {

using maketest::LexStyles;
using maketest::Options;

// Checks a Make lexer through its options and through the styles it writes into an in-memory
// document. Tables of cases drive much of the work: an option table is compared with what the
// lexer reports, and style tables pair a text and option settings with one expected style
// character per byte. The remaining tests build their own documents to reach read windows, range
// ends, zero bytes, failing nodes and very deep nesting. Lexers made directly here are handed back
// with Release, and the deep texts run on a thread with a small stack, which passes its results
// back through a shared struct.
struct OptionRow {
    const char *name;
    int type;
    const char *description;
};

// The order of the rows is part of the expectation, since their names are joined and compared with
// the lexer's own list. A null description means that the lexer must return a null pointer for
// that option, not an empty text.
const OptionRow optionRows[] = {
    {"fold", PropertyBoolean, nullptr},
    {"lexer.makefile.unterminated.ident", PropertyInteger,
     "Highlight unterminated identifier. 0-don't highlight 1-highlight outermost 2-highlight innermost."},
    {"lexer.makefile.var.in.ident", PropertyBoolean, "Highlight variable in identifier"},
    {"lexer.makefile.ident.in.target", PropertyBoolean, "Highlight identifiers in target"},
    {"lexer.makefile.ident.in.recipe", PropertyBoolean, "Highlight identifiers in recipe lines"},
    {"lexer.makefile.ident.in.pre.requisite", PropertyBoolean, "Highlight identifiers in pre-requisites"},
    {"lexer.makefile.ident.in.variable", PropertyBoolean,
     "Highlight identifiers in variables. Variables appear on the left side of an assignment or following "
     "specific directives like export"},
    {"lexer.makefile.ident.in.assign.source", PropertyBoolean,
     "Highlight identifiers in right side of an asignment"},
    {"lexer.makefile.bad.eol.cont", PropertyBoolean,
     "Highlight bad EOL continuation where space trails a backslash (\\) before EOL"},
    {"lexer.makefile.functions", PropertyString,
     "List of functions that are highlighted inside $(func ...) expressions."},
    {"lexer.makefile.directives", PropertyString, "List of directives that are recognized by the lexer."},
    {"lexer.makefile.nmake.directives", PropertyString,
     "List of directives (in lower case) that are recognized inside an nmake pre processor line."},
};

// Collects the names while checking type and description row by row, then compares the joined text
// once. A missing, extra or moved option therefore shows up in the last check even when every
// single row matches.
TEST(MakeLexerObject, DescribesItsTwelveOptionsInOrder) {
    ILexer *lexer = make::CreateMakeLexer();
    ASSERT_NE(lexer, nullptr);
    std::string names;
    for (const OptionRow &row : optionRows) {
        names += row.name;
        names += '\n';
        EXPECT_EQ(lexer->PropertyType(row.name), row.type) << row.name;
        const char *description = lexer->DescribeProperty(row.name);
        if (row.description)
            EXPECT_STREQ(description, row.description) << row.name;
        else
            EXPECT_EQ(description, nullptr) << row.name;
    }
    // The loop puts a line end after each name, so the lexer's list must end with one too.
    EXPECT_EQ(std::string(lexer->PropertyNames()), names);
    lexer->Release();
}

// The style tables below leave their options empty where they rely on these defaults, so changing
// a default here also changes expected styles there. Mode 2 for unterminated references, for
// example, is why "FOO = $(BAR" ends in "iiiii" with no option set.
TEST(MakeLexerObject, StartsWithTheDefaults) {
    MakeLexer *lexer = maketest::NewLexer();
    EXPECT_EQ(lexer->unterminatedIdent, 2);
    EXPECT_TRUE(lexer->fold);
    EXPECT_FALSE(lexer->varInIdent);
    EXPECT_FALSE(lexer->identInTarget);
    EXPECT_FALSE(lexer->identInRecipe);
    EXPECT_FALSE(lexer->identInPreRequisite);
    EXPECT_TRUE(lexer->identInVariable);
    EXPECT_TRUE(lexer->identInAssignSource);
    EXPECT_TRUE(lexer->badEolCont);
    EXPECT_TRUE(lexer->functionList.InList("patsubst"));
    EXPECT_TRUE(lexer->directiveList.InList("vpath"));
    EXPECT_TRUE(lexer->includeList.InList("-include"));
    EXPECT_TRUE(lexer->variableDirectiveList.InList("private"));
    EXPECT_TRUE(lexer->nmakeList.InList("elseifndef"));
    // Keyword lists compare case as written and hold lower-case words. The lexer still accepts
    // "!IF" in the NmakeUpperCase case, so the folding of case happens outside the list.
    EXPECT_FALSE(lexer->nmakeList.InList("IF"));
    lexer->Release();
}

// Setting a list option replaces the old words instead of adding to them, which is why each new
// text is followed by a check that a former member is gone. The return value 0 means the name was
// recognized; an unknown name gives -1.
TEST(MakeLexerObject, StringOptionsRebuildTheirLists) {
    MakeLexer *lexer = maketest::NewLexer();
    EXPECT_EQ(lexer->PropertySet("lexer.makefile.functions", "alpha beta"), 0);
    EXPECT_TRUE(lexer->functionList.InList("alpha"));
    EXPECT_TRUE(lexer->functionList.InList("beta"));
    EXPECT_FALSE(lexer->functionList.InList("patsubst"));
    // An empty text brings back the built-in list.
    EXPECT_EQ(lexer->PropertySet("lexer.makefile.functions", ""), 0);
    EXPECT_TRUE(lexer->functionList.InList("patsubst"));
    // The stored option text returns to the built-in words as well, so it does not stay empty
    // beside a filled list.
    EXPECT_FALSE(lexer->functions.empty());

    // Without "include" among the directives it is no directive at all, though the
    // fixed include list still holds it.
    EXPECT_EQ(lexer->PropertySet("lexer.makefile.directives", "ifeq endif"), 0);
    EXPECT_FALSE(lexer->directiveList.InList("include"));
    EXPECT_TRUE(lexer->includeList.InList("include"));
    // The list of directives that take variables is separate from the directives option: "export"
    // stays in it though the new text names just "ifeq" and "endif".
    EXPECT_TRUE(lexer->variableDirectiveList.InList("export"));

    EXPECT_EQ(lexer->PropertySet("lexer.makefile.nmake.directives", "message"), 0);
    EXPECT_TRUE(lexer->nmakeList.InList("message"));
    EXPECT_FALSE(lexer->nmakeList.InList("if"));
    lexer->Release();
}

TEST(MakeLexerObject, SameTextDoesNotRebuild) {
    MakeLexer *lexer = maketest::NewLexer();
    // Holds the address of the list's text, not a copy of it. The later comparison is between
    // pointers, so it tells whether the buffer was kept, which equal contents alone would not
    // show.
    const char *const before = lexer->functionList.text;
    // The argument points into the lexer's own string, so the setter must compare before it
    // overwrites or frees anything.
    EXPECT_EQ(lexer->PropertySet("lexer.makefile.functions", lexer->functions.c_str()), 0);
    EXPECT_EQ(lexer->functionList.text, before);
    lexer->Release();
}

// Parsing skips leading blanks and stops at the first character that is no digit, so " 1x" gives
// 1. A switch is on for any non-zero number, as "7" shows for fold.
TEST(MakeLexerObject, NumbersAreReadLikeTheHostWrites) {
    MakeLexer *lexer = maketest::NewLexer();
    lexer->PropertySet("fold", "0");
    EXPECT_FALSE(lexer->fold);
    lexer->PropertySet("fold", "7");
    EXPECT_TRUE(lexer->fold);
    lexer->PropertySet("lexer.makefile.unterminated.ident", " 1x");
    EXPECT_EQ(lexer->unterminatedIdent, 1);
    EXPECT_EQ(lexer->PropertySet("lexer.makefile.nonsense", "1"), -1);
    lexer->Release();
}

// One style per byte: 0-9, a=10 ... m=22 (see StyleString).
struct StyleCase {
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // characters GoogleTest accepts there, such as letters and digits.
    const char *name;
    const char *text;
    // Must be as long as the text, line ends included. A line end takes a style too: in "A=1\nb:
    // c\n" the first one is "g" like the value before it, and the last is "a" like the
    // prerequisites.
    const char *styles;
    // Pairs of option name and value, set on top of the defaults; an empty list tests the defaults
    // themselves.
    Options options;
};

class MakeStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MakeStyles, StyleEveryByte) {
    const StyleCase &c = GetParam();
    EXPECT_EQ(LexStyles(c.text, c.options), c.styles) << c.text;
}

// Reading the first row: "FOO" is the variable (f), the blank before "=" is plain (0), "=" is the
// operator (4), and the blank after it already belongs to the value (g), giving "fff04gggg".
// Blanks after a rule colon likewise belong to what follows, as in "all: a b".
const StyleCase lineShapes[] = {
    {"Assignment", "FOO = bar", "fff04gggg", {}},
    {"Rule", "all: a b", "5555aaaa", {}},
    {"StaticPatternRule", "o: %.o: %.c", "5566666bbbb", {}},
    {"RuleWithRecipe", "a: b ; c", "55aaaccc", {}},
    {"RecipeLine", "\tcc x", "ccccc", {}},
    {"Export", "export FOO", "dddddd0fff", {}},
    {"Include", "include a b", "ddddddd0lll", {}},
    {"CommentLine", "# note", "111111", {}},
    {"TwoLines",
     "A=1\nb: c\n",
     "f4gg"
     "55aaa",
     {}},
    {"CrLfLines",
     "A=1\r\nb: c",
     "f4ggg"
     "55aa",
     {}},
    // "::" is the rule colon before "=", and a tab-led line takes its first byte as recipe
    // text whatever begins there.
    {"DoubleColonEqualsIsARule", "a ::= b", "5555aaa", {}},
    {"TabLineReferenceIsText", "\t$(A) x", "ccccccc", {{"lexer.makefile.ident.in.recipe", "1"}}},
    {"TabLineBackslashContinuesNothing",
     "\t\\\nA = 1",
     "ccc"
     "f04gg",
     {}},
};
// Each table is a suite of its own on the same fixture, so a name may recur in another table but
// not in this one.
INSTANTIATE_TEST_SUITE_P(LineShapes, MakeStyles, ::testing::ValuesIn(lineShapes),
                         [](const auto &info) { return std::string(info.param.name); });

// How references are styled by place, by option and by whether they are closed. In "X = $(A $(B"
// both are open: innermost mode gives "3333iii", marking just "$(B", while outermost mode gives
// "iiiiiii" from the first "$(" on. A value other than 1 or 2 marks nothing. Parentheses are
// counted inside a function call but not inside a plain reference, so "$(FOO (x))" ends at its
// first ")" and the second one is value text.
const StyleCase referenceRules[] = {
    {"AssignedReference", "FOO = $(BAR)", "fff04g333333", {}},
    {"AssignedReferenceOff",
     "FOO = $(BAR)",
     "fff04ggggggg",
     {{"lexer.makefile.ident.in.assign.source", "0"}}},
    {"VarInIdent", "FOO = $(BAR)", "fff04g33fff3", {{"lexer.makefile.var.in.ident", "1"}}},
    {"UnterminatedInnermost", "FOO = $(BAR", "fff04giiiii", {}},
    {"UnterminatedOutermost", "FOO = $(BAR", "fff04giiiii", {{"lexer.makefile.unterminated.ident", "1"}}},
    {"UnterminatedOff", "FOO = $(BAR", "fff04g33333", {{"lexer.makefile.unterminated.ident", "0"}}},
    {"UnterminatedOtherValue", "FOO = $(BAR", "fff04g33333", {{"lexer.makefile.unterminated.ident", "5"}}},
    {"NestedOpenInnermost", "X = $(A $(B", "f04g3333iii", {}},
    {"NestedOpenOutermost", "X = $(A $(B", "f04giiiiiii", {{"lexer.makefile.unterminated.ident", "1"}}},
    {"OutermostFunctionName", "X = $(if $(B", "f04giijjiiii", {{"lexer.makefile.unterminated.ident", "1"}}},
    {"OutermostKeepsDollarChar", "X = $(A $@", "f04giiii33", {{"lexer.makefile.unterminated.ident", "1"}}},
    {"ClosedLaterAfterContinuation", "X = $(A \\\nB)", "f04g33333333", {}},
    {"FunctionCall", "$(patsubst %.c,%.o,$(SRC))", "33eeeeeeee3333333333333333", {}},
    {"FunctionCountsParens", "X = $(if (a),b) c", "f04g33ee3333333gg", {}},
    {"PlainReferenceEndsAtFirstParen", "X = $(FOO (x)) c", "f04g333333333ggg", {}},
    {"BraceReference", "X = ${A} ${B", "f04g3333giii", {}},
    {"TargetReference", "$(A): b", "55555aa", {}},
    {"TargetReferenceOn", "$(A): b", "33335aa", {{"lexer.makefile.ident.in.target", "1"}}},
    {"TargetWordReference", "x$(A): b", "555555aa", {}},
    {"TargetWordReferenceOn", "x$(A): b", "533335aa", {{"lexer.makefile.ident.in.target", "1"}}},
    {"PrerequisiteReference", "a: $(B)", "55aaaaa", {}},
    {"PrerequisiteReferenceOn", "a: $(B)", "55a3333", {{"lexer.makefile.ident.in.pre.requisite", "1"}}},
    {"PrereqPatternReferenceOn",
     "o: %.o: $(B)",
     "5566666b3333",
     {{"lexer.makefile.ident.in.pre.requisite", "1"}}},
    {"RecipeReference", "\techo $(A)", "cccccccccc", {}},
    {"RecipeReferenceOn", "\techo $(A)", "cccccc3333", {{"lexer.makefile.ident.in.recipe", "1"}}},
    {"VariableReference", "$(A)_x = 1", "3333ff04gg", {}},
    {"VariableReferenceOff", "$(A)_x = 1", "ffffff04gg", {{"lexer.makefile.ident.in.variable", "0"}}},
    {"DollarCharInValue", "X = $@ $$ $", "f04g33gggg3", {}},
    {"LoneDollarBeforeHashAndStar", "X = $# c\nY = $*.o", "f04g31111f04g3ggg", {}},
};
INSTANTIATE_TEST_SUITE_P(ReferenceRules, MakeStyles, ::testing::ValuesIn(referenceRules),
                         [](const auto &info) { return std::string(info.param.name); });

// Words at a line's start and the reach of comments. In "X = $(A # x)" the "#" starts a comment
// that swallows the ")", so the reference stays open and is marked "iiii" before "1111". In a
// recipe the same character is text. In "a != b" the "!" becomes the variable and "=" the
// operator, which leaves "a " plain. A bad continuation covers the backslash and the blanks after
// it, but not the line end: "hhhg".
const StyleCase directivesAndComments[] = {
    {"Vpath", "vpath %.c src", "ddddd0kkk0000", {}},
    {"IncludeTakesTheRest", "-include a.mk b.mk # x", "dddddddd0llllllllll111", {}},
    {"IncludeWithReference", "include $(A).mk", "ddddddd0lllllll", {}},
    {"DirectiveColonIsAWord", "ifeq a:b", "dddd0000", {}},
    {"VariableDirectiveColon", "ifdef a:b", "ddddd0f00", {}},
    {"VariableDirective", "override A += 1", "dddddddd0f044gg", {}},
    {"NotAVariableDirective", "ifeq ($(A),b)", "dddd003333000", {}},
    {"DirectiveAfterElse", "else ifdef A", "dddd0ddddd0f", {}},
    {"IfndefIsNoDefaultDirective", "ifndef A", "00000000", {}},
    {"NmakeInclude", "!include <x.mak>", "2mmmmmmm2lllllll", {}},
    {"NmakeUpperCase", "!IF $(A) == 1", "2mm2222222222", {}},
    {"NmakeUnknownWord", "!foo bar", "22222222", {}},
    {"BangAfterBlankIsAWord", " !if 1", "000000", {}},
    {"BangEqualsMakesAVariable", "a != b", "00f4gg", {}},
    {"CommentAfterValue", "FOO = bar # x", "fff04ggggg111", {}},
    {"HashInRecipeIsText", "\techo # x", "ccccccccc", {}},
    {"HashAfterReferenceName", "X = $(A # x)", "f04giiii1111", {}},
    {"HashInReferenceName", "X = $(A#x)", "f04giii111", {}},
    {"EscapedHashIsText", "X = a\\#b", "f04ggggg", {}},
    {"CommentContinues",
     "# a \\\nb\nX=1",
     "1111111"
     "1"
     "f4g",
     {}},
    {"RecipeAfterSemicolonHash", "a: ; x # y", "55accccccc", {}},
    {"BadContinuation", "A = 1 \\  \n", "f04ggghhhg", {}},
    {"BadContinuationOff", "A = 1 \\  \n", "f04ggggggg", {{"lexer.makefile.bad.eol.cont", "0"}}},
    {"DirectivesOptionDropsInclude", "include a", "000000000", {{"lexer.makefile.directives", "ifeq"}}},
};
INSTANTIATE_TEST_SUITE_P(DirectivesAndComments, MakeStyles, ::testing::ValuesIn(directivesAndComments),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MakeLexer, LoneDollarBeforeLineEndKeepsTheLineEnd) {
    // The "$" is its own reference, and the next line is lexed as a line of its own.
    EXPECT_EQ(LexStyles("A = $\nb: c"),
              "f04g3g"
              "55aa");
    // A lone CR ends a line just as LF does, so the "$" must not take it as its reference
    // character either.
    EXPECT_EQ(LexStyles("A = $\rb: c"),
              "f04g3g"
              "55aa");
}

TEST(MakeLexer, ZeroBytesAreOrdinaryBytes) {
    // A zero byte ends no run, word, comment or reference, though the read window ends in
    // zeros; only a keyword test reads a word's text up to it.
    using namespace std::string_literals;
    // The texts are std::string literals with the "s" suffix, because a plain literal would be cut
    // at its first zero byte. In "sinclude\0x a b" the word matches by its text before the zero,
    // yet all ten bytes of the word get the directive style.
    const std::pair<std::string, std::string> cases[] = {
        {"# a\0b $(x) \\\n c\nA=1"s, "1111111111111111f4g"},
        {"FOO = "s + std::string(20, 'a') + '\0' + std::string(20, 'b') + " $(X)",
         "fff04" + std::string(43, 'g') + "3333"},
        {"X = $\0y"s, "f04g33g"},
        {"\tcc \0 $(A)\n"s, "ccccccccccc"},
        {"a: b\0c ; d"s, "55aaaaaccc"},
        {"\0: x"s, "55aa"},
        {"X = $("s + std::string(20, '\0') + ")", "f04g" + std::string(23, '3')},
        {"sinclude\0x a b"s, "dddddddddd0lll"},
        {"vpath\0 %.c src"s, "dddddd0kkk0000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LexStyles(c.first), c.second) << testing::PrintToString(c.first);

    // Zeros around the end of the first read window, in a value and in a comment.
    std::string value(6000, 'x');
    // Positions count within the value. "A = " puts the first copy four bytes further on in the
    // document, so 3999 lands on byte 4003. The comment holds a second copy with the same zeros.
    for (size_t at : {3990, 3999, 4000, 4001, 4015, 4016})
        value[at] = '\0';
    // The value run has two extra bytes, the blanks on either side of it. The comment run has
    // three: "#", the blank after it and the line end.
    EXPECT_EQ(LexStyles("A = " + value + " # " + value + "\n\tcc"),
              "f04" + std::string(value.size() + 2, 'g') + std::string(value.size() + 3, '1') + "ccc");
}

// With no line end after it, the backslash has nothing to continue and keeps the style of its
// surroundings: value text in the first case, plain in the second.
TEST(MakeLexer, BackslashAsLastByteIsText) {
    EXPECT_EQ(LexStyles("A = 1\\"), "f04ggg");
    EXPECT_EQ(LexStyles("\\"), "0");
}

TEST(MakeLexer, RunsAcrossReadWindows) {
    // Values and comments longer than the accessor's window keep one style throughout.
    const std::string value(10000, 'x');
    EXPECT_EQ(LexStyles("A = " + value + " # " + value + "\nb: c"),
              "f04" + std::string(value.size() + 2, 'g') + std::string(value.size() + 3, '1') + "55aa");
}

TEST(MakeLexer, CrLfAndCrLinesReadTheWindowAsSeldomAsLfLines) {
    // The commonest shapes of lines, about 12 000 bytes: every line end of either kind is
    // styled straight from the window, which is read again only where it ends.
    std::string lf;
    // One block is 107 bytes and 8 lines, so the loop stops after 113 blocks, at 12091 bytes and
    // 904 lines.
    while (lf.size() < 12000)
        lf +=
            "CFLAGS += -O2 $(EXTRA) # flags\nall: $(OBJ) lib.a\n\t$(CC) -o $@ $^ \\\n\t  -lm\n\n"
            "ifdef DEBUG\nexport V := 1\nendif\n";
    // Counts the document's range reads during one whole pass. A new document and a new lexer for
    // each text keep one count from influencing the next, and logging has to be on before Lex
    // starts.
    const auto reads = [](const std::string &text) {
        MemoryDocument document(text);
        document.EnableLog(true);
        MakeLexer *lexer = maketest::NewLexer();
        lexer->Lex(0, document.Length(), 0, &document);
        lexer->Release();
        int count = 0;
        for (const DocumentCall &call : document.log)
            count += call.kind == DocumentCall::GetCharRange;
        return count;
    };
    std::string crlf, cr;
    for (char ch : lf) {
        crlf += ch == '\n' ? "\r\n" : std::string(1, ch);
        cr += ch == '\n' ? '\r' : ch;
    }
    // About a window and a reload for each 3 500 bytes; a reload for every line would be
    // hundreds.
    const int lfReads = reads(lf);
    EXPECT_LE(lfReads, 10);
    // CR LF adds one byte for each of the 904 lines, less than a third of the 3 500 bytes a window
    // advances, so one more read is allowed.
    EXPECT_LE(reads(crlf), lfReads + 1) << "CR LF has a byte more per line";
    // The document's last CR is the last byte in view, where a CR LF might be cut: the
    // steps take that one line and read past the end.
    EXPECT_LE(reads(cr), lfReads + 2);
}

// The range ends after "FOO = b", in the middle of the value. The styled position must stop at
// exactly 7, although the line itself goes on.
TEST(MakeLexer, StylesStopAtTheRangeEnd) {
    MemoryDocument document("FOO = bar\nall: x\n");
    MakeLexer *lexer = maketest::NewLexer();
    lexer->Lex(0, 7, 0, &document);
    EXPECT_EQ(maketest::StyleString(document).substr(0, 7), "fff04gg");
    EXPECT_EQ(document.StylingPosition(), 7);
    EXPECT_EQ(document.outOfRangeWrites, 0);
    lexer->Release();
}

// A first pass without failures records how many nodes it tried to make; then one pass is run for
// each of those attempts, with that attempt made to fail. The same lexer serves all passes, so a
// failure must also leave it fit for the next one.
TEST(MakeLexer, EveryFailedNodeEndsThePassQuietly) {
    const std::string text = "A = $(B $(C)) # x\nall: a ; b\n\tcc $@\ninclude x\n";
    MakeLexer *lexer = maketest::NewLexer();
    MemoryDocument reference(text);
    lexer->Lex(0, reference.Length(), 0, &reference);
    const int32_t attempts = NodeProbeSeam::Of(*lexer).lastPassCount;
    // Without this check a count of zero would skip the loop and let the test pass with nothing
    // tried.
    ASSERT_GT(attempts, 0);
    for (int32_t failAt = 1; failAt <= attempts; failAt++) {
        MemoryDocument document(text);
        NodeProbeSeam::Of(*lexer).failAt = failAt;
        lexer->Lex(0, document.Length(), 0, &document);
        EXPECT_EQ(document.outOfRangeWrites, 0);
        // What was styled is what a whole pass styles; the rest stays unstyled.
        const int32_t styled = document.StylingPosition();
        // Only the first part, up to the styled position, is compared, since a pass that ended
        // early has no duty to reach the end. An early stop is accepted, a wrong style is not.
        EXPECT_EQ(std::string(document.Styles().begin(), document.Styles().begin() + styled),
                  std::string(reference.Styles().begin(), reference.Styles().begin() + styled));
    }
    lexer->Release();
}

// Carries the text into the thread and the results out of it.
struct DeepLine {
    std::string text;
    std::string styles;
    // Starts at a value no finished pass should report, so the callers' check against 0 fails if
    // the thread did not run.
    int32_t outOfRangeWrites = -1;
};

// Has the signature pthread_create asks for. It makes no checks itself: it stores the results in
// the caller's struct, which the caller reads after the join.
void *LexDeepLine(void *argument) {
    DeepLine &line = *static_cast<DeepLine *>(argument);
    MemoryDocument document(line.text);
    MakeLexer *lexer = maketest::NewLexer();
    lexer->Lex(0, document.Length(), 0, &document);
    lexer->Release();
    line.styles = maketest::StyleString(document);
    line.outOfRangeWrites = document.outOfRangeWrites;
    return nullptr;
}

/// Lexes the text on a thread with a 256 KB stack, smaller than the editor's.
DeepLine LexOnSmallStack(std::string text) {
    DeepLine line;
    line.text = std::move(text);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Must be set before the thread is created. For 100000 nested references, 256 KB leaves under
    // three bytes of stack per level, so a lexer that called itself for each level would overflow.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // The thread gets the address of a local variable, so the join below has to come before this
    // function returns. EXPECT is used because GoogleTest's ASSERT macros need a function that
    // returns void.
    EXPECT_EQ(pthread_create(&thread, &attributes, LexDeepLine, &line), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return line;
}

// Opens 100000 references and closes none, then adds an ordinary line to show that lexing recovers
// at the line end.
TEST(MakeLexer, DeepNestingOnASmallStack) {
    const int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; i++)
        text += "$(";
    text += "\nA = 1\n";
    const DeepLine line = LexOnSmallStack(text);
    ASSERT_EQ(line.outOfRangeWrites, 0);
    // Innermost mode: every reference holds an open one, but the last is unterminated.
    std::string expected(size_t(depth) * 2 - 2, '3');
    // "iii" is the last "$(" together with the line end after it; the rest is the line "A = 1"
    // with its own line end.
    expected += "iiif04ggg";
    EXPECT_EQ(line.styles, expected);
}

// References in recipes are off by default, so the whole line must come out as recipe text. In an
// assignment the first "#" would start a comment instead and leave the references open.
TEST(MakeLexer, DeepNestingClosedWithHashesInARecipe) {
    // Every "#" inside the recipe's references is text, however deep it sits.
    const int depth = 20000;
    std::string text = "\t";
    for (int i = 0; i < depth; i++)
        text += "$(";
    // The hashes sit together inside the innermost reference, followed by as many ")" as there are
    // open references, so the nesting is fully closed again.
    text += std::string(size_t(depth), '#');
    text += std::string(size_t(depth), ')');
    text += "\n";
    const DeepLine line = LexOnSmallStack(text);
    ASSERT_EQ(line.outOfRangeWrites, 0);
    EXPECT_EQ(line.styles, std::string(text.size() - 1, 'c') + "c");
}

TEST(MakeNode, StylesFollowTheKindTable) {
    MakeLexer *lexer = maketest::NewLexer();
    // Pairs of node kind and style number. The numbers are those behind the letters in the tables
    // above: 12 for a recipe is "c", 16 for an assigned value is "g", 21 for an include argument
    // is "l". Renumbering a style therefore means changing both places.
    const int fixed[][2] = {
        {CtxRoot, 0},           {CtxLineStart, 0},     {CtxPlainLine, 0},        {CtxDirectiveLine, 0},
        {CtxNmakeLine, 2},      {CtxTabLine, 0},       {CtxRecipe, 12},          {CtxRuleTargets, 5},
        {CtxPrerequisites, 10}, {CtxTargetPattern, 6}, {CtxPrereqPatterns, 11},  {CtxComment, 1},
        {CtxDollarChar, 3},     {CtxVpathArg, 20},     {CtxIncludeArg, 21},      {CtxAssignOp, 4},
        {CtxVariable, 15},      {CtxAssignValue, 16},  {CtxBadContinuation, 17}, {CtxDirective, 13}};
    for (const auto &row : fixed) {
        // A node made from its kind alone is enough here, as no text is lexed; the lexer is passed
        // in for its option values.
        MakeNode node(row[0], 0);
        EXPECT_EQ(node.StyleOf(*lexer), row[1]) << row[0];
    }
    lexer->Release();
}

}  // namespace
