// The Makefile tokenizers, token by token, over a real document and accessor.
#include <gtest/gtest.h>

#include <string>

#include "LexRequest.h"
#include "MemoryDocument.h"
#include "make/MakeKinds.h"
#include "make/MakeLexState.h"
#include "make/MakeLexer.h"
#include "make/MakeTokenizer.h"
#include "make_test_support.h"

using namespace make;

namespace {

// Runs one Make tokenizer at a time over a short text and checks the single token it reports. Scan
// builds the document, lexer, request and lex state, sets by hand the fields that describe the
// scanning position, calls the tokenizer once and copies its answer into a Token. Two tables feed
// parameterized tests through Scan: one for ScanGeneric alone, one for the tokenizers of
// particular contexts, where the current node and its parent can decide the answer. The last test
// compares Tokenize, given a context kind, with a direct call of the tokenizer expected for that
// kind.
struct Token {
    int32_t kind;
    int32_t length;
    bool atEnd;
};

/// Runs one tokenizer at `pos` with the current node of kind `currentKind` (holding
/// `currentLength` bytes) under a parent of kind `parentKind`.
Token Scan(const std::string &text, int32_t pos, MakeTokenizer tokenizer, int32_t currentKind = CtxWord,
           int32_t currentLength = 0, int32_t parentKind = CtxPlainLine, bool badEolCont = true) {
    MemoryDocument document(text);
    // The option is passed as "1" or "0" in both cases, so no result here rests on the lexer's
    // default.
    MakeLexer *lexer = maketest::NewLexer({{"lexer.makefile.bad.eol.cont", badEolCont ? "1" : "0"}});
    // Declared outside the inner block so that the result outlives the request and the state,
    // which are built on the lexer and must be gone before Release.
    Token token{};
    {
        LexRequest request(&document, lexer, 0, document.Length());
        MakeLexState state(request, *lexer, 0);
        MakeNode *line = state.tree.OpenChild(&state.root, 0, parentKind, 0);
        // When both kinds are equal the line node itself is the current node, and its parent is
        // the root. The rows with CtxPlainLine under CtxPlainLine work this way, with one node
        // open instead of two.
        MakeNode *current = currentKind == parentKind ? line : state.tree.OpenChild(line, 0, currentKind, 0);
        // The node is placed so that it ends just before pos. For "FOO=1" at 3 with length 3 it
        // covers "FOO"; with length 0 it is empty and begins at the "=".
        current->start = pos - currentLength;
        current->length = currentLength;
        state.current = current;
        state.currentKind = currentKind;
        // Read back from the tree rather than copied from the argument, because with equal kinds
        // the real parent is the root and not a node of parentKind.
        state.parentKind = current->parent->kind;
        state.pos = pos;
        // Stands in for the token loop, which is not run here: the current byte and the next one
        // must be loaded before the call. Past the end of the document both read as 0.
        state.ch = request.accessor.CharAt(pos, 0);
        state.chNext = request.accessor.CharAt(pos + 1, 0);
        tokenizer(state);
        token = Token{state.tokenKind, state.tokenLength, state.atEnd};
    }
    lexer->Release();
    return token;
}

// One row for ScanGeneric. The text is a C string, so a row cannot hold a zero byte; pos and
// length count bytes after the C++ escapes are resolved.
struct ScanCase {
    const char *name;
    const char *text;
    int32_t pos;
    int32_t kind;
    int32_t length;
    bool atEnd;
};

class GenericScan : public ::testing::TestWithParam<ScanCase> {};

// The current node is an empty assignment value in a plain line. All three results are compared,
// so a token of the right kind that takes one byte too many still fails.
TEST_P(GenericScan, GivesTheToken) {
    const ScanCase &c = GetParam();
    const Token token = Scan(c.text, c.pos, ScanGeneric, CtxAssignValue, 0, CtxPlainLine);
    EXPECT_EQ(token.kind, c.kind);
    EXPECT_EQ(token.length, c.length);
    EXPECT_EQ(token.atEnd, c.atEnd);
}

const ScanCase genericCases[] = {
    {"Lf", "a\nb", 1, TokLineEnd, 1, false},
    {"Cr", "a\rb", 1, TokLineEnd, 1, false},
    {"CrLf", "a\r\nb", 1, TokLineEnd, 2, false},
    {"EndOfDocument", "ab", 2, TokLineEnd, 0, true},
    {"DollarDollar", "$$x", 0, TokDollarDollar, 2, false},
    {"DollarLetter", "$@ x", 0, TokDollarChar, 2, false},
    {"DollarLess", "$< x", 0, TokDollarChar, 2, false},
    {"DollarBlank", "$ x", 0, TokDollarChar, 1, false},
    {"DollarHash", "$#x", 0, TokDollarChar, 1, false},
    {"DollarStar", "$*x", 0, TokDollarChar, 1, false},
    {"DollarColon", "$:x", 0, TokDollarChar, 1, false},
    {"DollarEquals", "$=x", 0, TokDollarChar, 1, false},
    // A lone "$" before a line end leaves the line end to end the line.
    {"DollarBeforeLf", "$\nx", 0, TokDollarChar, 1, false},
    {"DollarBeforeCr", "$\rx", 0, TokDollarChar, 1, false},
    {"DollarBeforeCrLf", "$\r\nx", 0, TokDollarChar, 1, false},
    {"DollarAtEnd", "x$", 1, TokDollarChar, 2, false},
    {"ParenRef", "$(A)", 0, TokParenRef, 2, false},
    {"BraceRef", "${A}", 0, TokBraceRef, 2, false},
    {"ContinuationLf", "a\\\nb", 1, TokContinuation, 2, false},
    {"ContinuationCrLf", "a\\\r\nb", 1, TokContinuation, 3, false},
    {"ContinuationCr", "a\\\rb", 1, TokContinuation, 2, false},
    {"BadContinuation", "a\\  \nb", 1, TokBadContinuation, 3, false},
    {"BadContinuationAtEnd", "a\\ ", 1, TokBadContinuation, 2, true},
    {"BackslashBeforeText", "a\\ b\n", 1, TokChar, 1, false},
    {"EscapedHash", "\\#x", 0, TokEscape, 2, false},
    {"EscapedBackslash", "\\\\\n", 0, TokEscape, 2, false},
    {"BackslashBeforeLetter", "\\n", 0, TokChar, 1, false},
    // The document's last byte continues nothing.
    {"BackslashAtEnd", "a\\", 1, TokChar, 1, false},
    {"PlainByte", "ab", 0, TokChar, 1, false},
};

// The row names become test names, so they must be unique within the table and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Make, GenericScan, ::testing::ValuesIn(genericCases),
                         [](const auto &info) { return std::string(info.param.name); });

// With the option off, the bytes that would form one three-byte bad continuation come out singly:
// first the backslash, then the blank after it.
TEST(MakeTokenizer, BadContinuationNeedsTheOption) {
    const Token off = Scan("a\\  \nb", 1, ScanGeneric, CtxAssignValue, 0, CtxPlainLine, false);
    EXPECT_EQ(off.kind, TokChar);
    EXPECT_EQ(off.length, 1);
    const Token blank = Scan("a\\  \nb", 2, ScanGeneric, CtxAssignValue, 0, CtxPlainLine, false);
    EXPECT_EQ(blank.kind, TokChar);
}

// A row for a tokenizer that looks at its surroundings, so it also gives the current node's kind
// and length and the parent's kind. The option for bad continuations stays on, through Scan's
// default.
struct ContextCase {
    const char *name;
    const char *text;
    int32_t pos;
    MakeTokenizer tokenizer;
    int32_t currentKind;
    int32_t currentLength;
    int32_t parentKind;
    int32_t kind;
    int32_t length;
};

class ContextScan : public ::testing::TestWithParam<ContextCase> {};

// The node's length can change the answer for the same text and position: "FOO=1" at 3 gives
// TokWordEnd when the word already holds 3 bytes, but TokAssignOp when it is empty.
TEST_P(ContextScan, GivesTheToken) {
    const ContextCase &c = GetParam();
    const Token token = Scan(c.text, c.pos, c.tokenizer, c.currentKind, c.currentLength, c.parentKind);
    EXPECT_EQ(token.kind, c.kind);
    EXPECT_EQ(token.length, c.length);
}

// A length of 0 marks a token that takes no bytes, such as TokWordStart, TokWordEnd or TokNameEnd:
// the byte at pos is still there to be read in another context. Run lengths show where a run
// stops: "a b:=c$(d)" gives 6, the bytes before "$", and "$(f:.c=.o)" from 3 gives 6, the bytes
// before ")".
const ContextCase contextCases[] = {
    // Classified lines: separators and colons stand, anything else begins a word.
    {"LineBlank", "a b", 1, TokenizeLine, CtxPlainLine, 1, CtxPlainLine, TokRun, 1},
    {"LineBlanksAreOneRun", "a \t  b", 1, TokenizeLine, CtxPlainLine, 1, CtxPlainLine, TokRun, 4},
    {"LineLetter", "a b", 2, TokenizeLine, CtxPlainLine, 2, CtxPlainLine, TokWordStart, 0},
    {"LineAssign", "a =", 2, TokenizeLine, CtxPlainLine, 2, CtxPlainLine, TokWordStart, 0},
    {"LineReference", "a $(x)", 2, TokenizeLine, CtxPlainLine, 2, CtxPlainLine, TokWordStart, 0},
    {"LineColon", "a :", 2, TokenizeLine, CtxPlainLine, 2, CtxPlainLine, TokColon, 1},
    {"LineDoubleColonEquals", "a ::=", 2, TokenizeLine, CtxPlainLine, 2, CtxPlainLine, TokDoubleColon, 2},
    {"LineEnd", "a\n", 1, TokenizeLine, CtxPlainLine, 1, CtxPlainLine, TokLineEnd, 1},
    // Only a "!" that is the very first byte marks an nmake line.
    {"LineStartBang", "!if", 0, TokenizeLineStart, CtxLineStart, 0, CtxLineStart, TokNmakeMark, 1},
    {"LineStartBangAfterBlank", " !if", 1, TokenizeLineStart, CtxLineStart, 1, CtxLineStart, TokWordStart, 0},
    {"LineStartTab", "\tx", 0, TokenizeLineStart, CtxLineStart, 0, CtxLineStart, TokChar, 1},
    {"NmakeAssign", "!a=b", 2, TokenizeNmakeLine, CtxNmakeLine, 2, CtxNmakeLine, TokRun, 1},
    {"NmakeColonEquals", "!a:=b", 2, TokenizeNmakeLine, CtxNmakeLine, 2, CtxNmakeLine, TokRun, 2},
    {"NmakeWord", "!a", 1, TokenizeNmakeLine, CtxNmakeLine, 1, CtxNmakeLine, TokWordStart, 0},
    // A tab-led line takes the first byte of whatever it finds as the recipe's start.
    {"TabLineBlank", "\t x", 1, TokenizeTabLine, CtxTabLine, 1, CtxTabLine, TokChar, 1},
    {"TabLineText", "\t x", 2, TokenizeTabLine, CtxTabLine, 2, CtxTabLine, TokRecipeStart, 1},
    {"TabLineReference", "\t$(x)", 1, TokenizeTabLine, CtxTabLine, 1, CtxTabLine, TokRecipeStart, 1},
    {"TabLineContinuation", "\t\\\nx", 1, TokenizeTabLine, CtxTabLine, 1, CtxTabLine, TokRecipeStart, 1},
    {"TabLineEnd", "\t\n", 1, TokenizeTabLine, CtxTabLine, 1, CtxTabLine, TokLineEnd, 1},
    {"PrerequisitesColonEquals", "a: b:=c", 4, TokenizePrerequisites, CtxPrerequisites, 2, CtxRoot, TokColon,
     1},
    {"PrerequisitesPlusEquals", "a: b+=c", 4, TokenizePrerequisites, CtxPrerequisites, 2, CtxRoot, TokRun, 2},
    {"PrerequisitesColon", "a: b:c", 4, TokenizePrerequisites, CtxPrerequisites, 2, CtxRoot, TokColon, 1},
    // Words end at separators and at an operator after their text.
    {"WordEqualsAfterText", "FOO=1", 3, TokenizeWord, CtxWord, 3, CtxLineStart, TokWordEnd, 0},
    {"WordEqualsWhenEmpty", "FOO=1", 3, TokenizeWord, CtxWord, 0, CtxPlainLine, TokAssignOp, 1},
    {"WordPlusEquals", "A+=1", 1, TokenizeWord, CtxWord, 0, CtxPlainLine, TokAssignOp, 2},
    {"WordBangEqualsIsText", "a!=b", 1, TokenizeWord, CtxWord, 1, CtxPlainLine, TokRun, 1},
    {"WordTextIsOneRun", "abc=d", 0, TokenizeWord, CtxWord, 0, CtxPlainLine, TokRun, 3},
    {"WordColon", "all:", 3, TokenizeWord, CtxWord, 3, CtxLineStart, TokColon, 1},
    {"WordColonInDirective", "x:", 1, TokenizeWord, CtxWord, 1, CtxDirectiveLine, TokWordEnd, 0},
    {"WordBlank", "a b", 1, TokenizeWord, CtxWord, 1, CtxLineStart, TokWordEnd, 0},
    {"WordLineEnd", "a\n", 1, TokenizeWord, CtxWord, 1, CtxLineStart, TokWordEnd, 0},
    {"WordContinuation", "a\\\n", 1, TokenizeWord, CtxWord, 1, CtxLineStart, TokWordEnd, 0},
    {"WordReference", "a$(x)", 1, TokenizeWord, CtxWord, 1, CtxLineStart, TokParenRef, 2},
    // Comment text is one run, up to a line end or a backslash; "$(" means nothing there.
    {"CommentRun", "# $(x) y\\\nz", 0, TokenizeComment, CtxComment, 0, CtxLineStart, TokRun, 8},
    {"CommentRunToEnd", "# abc", 1, TokenizeComment, CtxComment, 1, CtxLineStart, TokRun, 4},
    {"CommentContinuation", "#x\\\nz", 2, TokenizeComment, CtxComment, 2, CtxLineStart, TokContinuation, 2},
    {"CommentEscape", "#x\\#z", 2, TokenizeComment, CtxComment, 2, CtxLineStart, TokEscape, 2},
    {"CommentLineEnd", "#x\r\n", 2, TokenizeComment, CtxComment, 2, CtxLineStart, TokLineEnd, 2},
    // Reference names end at blanks, line ends and closers; ":" and "," belong to them.
    {"RefNameBlank", "$(f x)", 3, TokenizeRefName, CtxRefName, 1, CtxParenRef, TokNameEnd, 0},
    {"RefNameParen", "$(f)", 3, TokenizeRefName, CtxRefName, 1, CtxParenRef, TokNameEnd, 0},
    {"RefNameBrace", "${f}", 3, TokenizeRefName, CtxRefName, 1, CtxBraceRef, TokNameEnd, 0},
    {"RefNameColon", "$(f:.c=.o)", 3, TokenizeRefName, CtxRefName, 1, CtxParenRef, TokRun, 6},
    {"RefNameComma", "$(f,x)", 3, TokenizeRefName, CtxRefName, 1, CtxParenRef, TokRun, 2},
    // Running text is one run up to a byte that the context machine or the scanners act on.
    {"TextRun", "a b:=c$(d)", 0, TokenizeText, CtxAssignValue, 0, CtxPlainLine, TokRun, 6},
    {"TextRunStopsAtHash", "ab#", 0, TokenizeText, CtxAssignValue, 0, CtxPlainLine, TokRun, 2},
    {"TextRunStopsAtParen", "ab)", 0, TokenizeText, CtxParenRef, 0, CtxWord, TokRun, 2},
    {"TextRunStopsAtBackslash", "ab\\\n", 0, TokenizeText, CtxRecipe, 0, CtxRoot, TokRun, 2},
    {"TextSpecialByte", "(ab", 0, TokenizeText, CtxParenRef, 0, CtxWord, TokChar, 1},
    {"PrerequisitesRun", "a b:c", 0, TokenizePrerequisites, CtxPrerequisites, 0, CtxRoot, TokRun, 3},
    {"RefNameNested", "$($(x))", 2, TokenizeRefName, CtxRefName, 0, CtxParenRef, TokParenRef, 2},
};

// A failure is reported under its row, for example Make/ContextScan.GivesTheToken/WordColon.
INSTANTIATE_TEST_SUITE_P(Make, ContextScan, ::testing::ValuesIn(contextCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Compares results, not function pointers, so a wrong choice shows only where the two tokenizers
// differ on one of the texts. The 27 kinds, 8 texts and 3 positions make 648 comparisons of kind
// and length.
TEST(MakeTokenizer, EachKindIsScannedByItsTokenizer) {
    // ORDER: MakeContext, from CtxLineStart on.
    const MakeTokenizer expected[] = {
        TokenizeLineStart, TokenizeLine,    TokenizeLine,          TokenizeNmakeLine, TokenizeTabLine,
        TokenizeText,      TokenizeText,    TokenizePrerequisites, TokenizeText,      TokenizeText,
        TokenizeWord,      TokenizeComment, TokenizeText,          TokenizeText,      TokenizeText,
        TokenizeRefName,   TokenizeText,    TokenizeText,          TokenizeText,      TokenizeText,
        TokenizeText,      TokenizeText,    TokenizeText,          TokenizeText,      TokenizeText,
        TokenizeText,      TokenizeText,
    };
    // A new context without an entry stops the build. The assertion sees only the count: entries
    // in the wrong order still compile, and are left to the comparisons below.
    static_assert(sizeof(expected) / sizeof(expected[0]) == makeContextCount - 1, "one per kind");
    // Each text has at least 3 bytes, so positions 0 to 2 always fall on a real byte.
    const char *texts[] = {"ab c", "\t x", " = 1", "$(a b)", "#c\\\n", "a:b;c", "!if", "x\\ \n"};
    for (int32_t kind = 1; kind < makeContextCount; kind++) {
        for (const char *text : texts) {
            for (int32_t pos = 0; pos < 3; pos++) {
                // A word is put in a plain line because its parent matters: the table above
                // expects TokColon for a ":" in a line start but TokWordEnd in a directive line.
                const int32_t parent = kind == CtxWord ? CtxPlainLine : CtxParenRef;
                // Each call builds its own document, lexer and state, so the first scan cannot
                // influence the second.
                const Token chosen = Scan(text, pos, Tokenize, kind, 0, parent);
                const Token direct = Scan(text, pos, expected[kind - 1], kind, 0, parent);
                EXPECT_EQ(chosen.kind, direct.kind) << kind << " " << text << " " << pos;
                EXPECT_EQ(chosen.length, direct.length) << kind << " " << text << " " << pos;
            }
        }
    }
}

}  // namespace
