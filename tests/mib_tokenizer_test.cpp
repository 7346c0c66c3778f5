// The Mib tokenizers: what token each context sees at a position.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "LexRequest.h"
#include "mib/MibKinds.h"
#include "mib/MibLexState.h"
#include "mib/MibTokenizer.h"
#include "mib_test_support.h"

using namespace mib;

namespace {

struct Token {
    int32_t kind;
    int32_t length;
    bool operator==(const Token &other) const { return kind == other.kind && length == other.length; }
};

std::ostream &operator<<(std::ostream &out, const Token &token) {
    return out << "{kind " << token.kind << ", length " << token.length << "}";
}

/// Drives one tokenizer over a text, with the innermost node of a fixed kind.
class Tokenizing {
public:
    Tokenizing(const std::string &text, int32_t contextKind, int32_t helperMode = 2)
        : document(text),
          request(&document, owned.lexer, 0, document.Length()),
          state(request, owned.lexer, 0) {
        owned->stringHelperMode = helperMode;
        state.root.kind = contextKind;
    }

    /// The token at `position`.
    Token At(int32_t position) {
        state.position = position;
        state.ch = request.accessor.CharAt(position, 0);
        state.chNext = request.accessor.CharAt(position + 1, 0);
        state.chNext2 = request.accessor.CharAt(position + 2, 0);
        // Last: a view of a byte outside the window would move it.
        state.held = position < document.Length() ? state.cursor.View(position, state.bytes) : 0;
        MibTokenizerFor(state.root.kind)(state);
        return Token{state.tokenKind, state.tokenLength};
    }

    /// Every token up to the end of the text; words read in an object identifier value
    /// count there, as the context machine would count them.
    std::vector<Token> All() {
        std::vector<Token> tokens;
        int32_t position = 0;
        while (position < document.Length()) {
            const Token token = At(position);
            tokens.push_back(token);
            if (token.kind == TokOidParent || token.kind == TokSymbol)
                state.root.wordCount++;
            if (token.length == 0)
                break;
            position += token.length;
        }
        return tokens;
    }

    mibtest::OwnedLexer owned;
    MemoryDocument document;
    LexRequest request;
    MibLexState state;
};

struct TokenCase {
    const char *name;
    int32_t context;
    const char *text;
    Token expected;
    int32_t helperMode = 2;
    bool blankLine = false;
    int32_t wordCount = 0;
};

void PrintTo(const TokenCase &c, std::ostream *out) {
    *out << c.name;
}

class MibTokenizerTest : public testing::TestWithParam<TokenCase> {};

TEST_P(MibTokenizerTest, ReadsTheFirstToken) {
    const TokenCase &c = GetParam();
    Tokenizing t(c.text, c.context, c.helperMode);
    t.state.blankLine = c.blankLine;
    t.state.commentLine = c.blankLine;
    t.state.root.wordCount = c.wordCount;
    EXPECT_EQ(t.At(0), c.expected);
}

const TokenCase tokenCases[] = {
    // Comments run to the line end or through the next "--".
    {"CommentClosedByDashes", CtxRoot, "-- a -- b", {TokComment, 7}},
    {"FourDashes", CtxRoot, "---- x", {TokComment, 4}},
    {"ThreeDashesRunToLineEnd", CtxRoot, "--- a\nb", {TokComment, 5}},
    {"CommentAtDocumentEnd", CtxRoot, "-- end", {TokComment, 6}},
    {"CommentBeforeCrLf", CtxRoot, "-- x\r\n", {TokComment, 4}},
    // Hexadecimal and binary strings.
    {"HexOfWholeOctets", CtxRoot, "'0A'H", {TokNumber, 5}},
    {"HexOddDigits", CtxRoot, "'ABC'H", {TokBadString, 6}},
    {"HexLowerCaseLetter", CtxRoot, "'ff'h", {TokNumber, 5}},
    {"EmptyHex", CtxRoot, "''H", {TokNumber, 3}},
    {"BinaryBrokenOctet", CtxRoot, "'101'B", {TokBadString, 6}},
    {"BinaryWholeOctet", CtxRoot, "'01010101'B", {TokNumber, 11}},
    {"BinaryWithOtherDigitsIsNoLiteral", CtxRoot, "'12'B", {TokChar, 1}},
    {"LiteralWithoutLetterIsNoLiteral", CtxRoot, "'0A' x", {TokChar, 1}},
    {"UnclosedLiteral", CtxRoot, "'0A", {TokChar, 1}},
    // Words and numbers.
    {"DigitsAfterTheApostrophe", CtxRoot, "12'B", {TokNumber, 2}},
    {"WordWithDashAndDigit", CtxRoot, "ifIndex-2 x", {TokWord, 9}},
    {"WordWithDoubleDash", CtxRoot, "a--b", {TokWord, 4}},
    {"WordEndingInDash", CtxRoot, "a- b", {TokWord, 2}},
    {"DigitThenLetters", CtxRoot, "9abc", {TokNumber, 1}},
    {"HighByteIsNoLetter", CtxRoot, "\xC3\xA9t", {TokChar, 1}},
    // Line ends.
    {"CrLf", CtxRoot, "\r\nx", {TokLineEnd, 2}},
    {"LoneCr", CtxRoot, "\rx", {TokLineEnd, 1}},
    {"Lf", CtxRoot, "\nx", {TokLineEnd, 1}},
    {"DocumentEnd", CtxRoot, "", {TokLineEnd, 0}},
    // Single bytes at the top level; blanks come as one run.
    {"Assign", CtxRoot, "::= x", {TokAssign, 3}},
    {"BrokenAssign", CtxRoot, ":: =", {TokChar, 1}},
    {"QuoteOpens", CtxRoot, "\"x\"", {TokQuoteOpen, 1}},
    {"ParenOpens", CtxRoot, "(1)", {TokParenOpen, 1}},
    {"BraceOpens", CtxRoot, "{ x }", {TokBraceOpen, 1}},
    {"BraceClosesNothingHere", CtxRoot, "}", {TokChar, 1}},
    {"SemicolonIsPlainHere", CtxRoot, ";", {TokChar, 1}},
    {"BlankRun", CtxRoot, " \t x", {TokChar, 3}},
    // Strings.
    {"QuoteCloses", CtxString, "\" x", {TokQuoteClose, 1}},
    // String bytes come as one run, blanks included, except that blanks on a line that
    // may still be blank come alone: there the next byte would change the line's state.
    {"StringBytes", CtxString, "abc def\"", {TokStringChar, 7}},
    {"StringBlanks", CtxString, "  x", {TokStringChar, 3}},
    {"StringBlanksOnAFreshLine", CtxString, "  x", {TokStringChar, 2}, 2, true},
    {"StringRunEndsAtAColon", CtxString, "ab:c", {TokStringChar, 2}},
    {"StringRunEndsAtALineEnd", CtxString, "ab\r\n", {TokStringChar, 2}},
    {"StringAssignWithHelper2", CtxString, "::= x", {TokStringAssign, 3}, 2},
    {"StringAssignWithHelper0", CtxString, "::= x", {TokStringChar, 1}, 0},
    {"StringAssignWithHelper1", CtxString, "::= x", {TokStringChar, 1}, 1},
    {"StringLineEnd", CtxString, "\nx", {TokLineEnd, 1}, 2, true},
    {"BlankLineEndsStringWithHelper1", CtxString, "\nx", {TokQuoteClose, 0}, 1, true},
    {"BlankCrLfEndsStringWithHelper1", CtxString, "\r\nx", {TokQuoteClose, 0}, 1, true},
    {"FilledLineKeepsStringWithHelper1", CtxString, "\nx", {TokLineEnd, 1}, 1, false},
    {"StringAtDocumentEndWithHelper1", CtxString, "", {TokQuoteClose, 0}, 1, true},
    {"StringAtDocumentEnd", CtxString, "", {TokLineEnd, 0}, 2, true},
    {"NoCommentInString", CtxString, "-- x", {TokStringChar, 4}},
    {"LoneColonInString", CtxString, ":x", {TokStringChar, 1}},
    // Parentheses.
    {"ParensEndBeforeLineEnd", CtxParens, "\nx", {TokParenClose, 0}},
    {"ParensEndAtDocumentEnd", CtxParens, "", {TokParenClose, 0}},
    {"ParenWord", CtxParens, "SIZE (0..255)", {TokParenWord, 4}},
    {"ParenNumber", CtxParens, "255)", {TokNumber, 3}},
    {"ParenLiteral", CtxParens, "'0A'H)", {TokNumber, 5}},
    {"ParenCloses", CtxParens, ")", {TokParenClose, 1}},
    {"QuoteIsPlainInParens", CtxParens, "\"", {TokChar, 1}},
    // Plain bytes that only extend the node come as one run.
    {"AssignIsPlainInParens", CtxParens, "::=", {TokChar, 3}},
    {"CommentInParens", CtxParens, "-- c\n", {TokComment, 4}},
    // Braces.
    {"BraceCloses", CtxBraces, "}", {TokBraceClose, 1}},
    {"WordInBraces", CtxBraces, "x y", {TokWord, 1}},
    {"ParenIsPlainInBraces", CtxBraces, "(", {TokChar, 1}},
    {"QuoteIsPlainInBraces", CtxBraces, "\"", {TokChar, 1}},
    {"BraceIsPlainInBraces", CtxBraces, "{", {TokChar, 1}},
    {"CommaIsPlainInBraces", CtxBraces, ",", {TokChar, 1}},
    {"LineEndInBraces", CtxBraces, "\n", {TokLineEnd, 1}},
    {"NamedNumber", CtxNamedNumbers, "up(1)", {TokNamedNumber, 2}},
    {"NumberInNamedNumbers", CtxNamedNumbers, "1)", {TokNumber, 1}},
    {"CommaInItem", CtxSequenceItem, ", x", {TokComma, 1}},
    {"WordInItem", CtxSequenceItem, "ifIndex x", {TokWord, 7}},
    {"BraceClosesItem", CtxSequenceItem, "}", {TokBraceClose, 1}},
    // Object identifier values: only the first word counts.
    {"OidParent", CtxOidValue, "iso org(3) }", {TokOidParent, 3}},
    {"LaterWordIsBytes", CtxOidValue, "org(3) }", {TokChar, 1}, 2, false, 1},
    {"NumberIsBytes", CtxOidValue, "3) }", {TokChar, 1}},
    {"LiteralIsBytes", CtxOidValue, "'0A'H }", {TokChar, 1}},
    {"OidBraceCloses", CtxOidValue, "}", {TokBraceClose, 1}},
    // Import and export lists.
    {"Symbol", CtxSymbolList, "X, Y", {TokSymbol, 1}},
    {"NumberIsBytesInList", CtxSymbolList, "12 x", {TokChar, 1}},
    {"Semicolon", CtxSymbolList, ";", {TokSemicolon, 1}},
    {"LineEndInList", CtxSymbolList, "\n", {TokLineEnd, 1}},
    {"CommentInList", CtxSymbolList, "-- c\n", {TokComment, 4}},
    // Kinds that never become current read as the top level.
    {"LeafKindReadsAsTopLevel", CtxKeyword, "{", {TokBraceOpen, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MibTokenizerTest, testing::ValuesIn(tokenCases),
                         [](const testing::TestParamInfo<TokenCase> &info) { return info.param.name; });

TEST(MibTokenizerSequenceTest, ImportListGivesSymbolsCommaBlanksAndSemicolon) {
    Tokenizing t("X, Y FROM M;", CtxSymbolList);
    const std::vector<Token> expected = {{TokSymbol, 1}, {TokChar, 1},   {TokChar, 1},
                                         {TokSymbol, 1}, {TokChar, 1},   {TokSymbol, 4},
                                         {TokChar, 1},   {TokSymbol, 1}, {TokSemicolon, 1}};
    EXPECT_EQ(t.All(), expected);
}

TEST(MibTokenizerSequenceTest, OidValueReadsEverythingAfterItsFirstWordAsBytes) {
    Tokenizing t("iso org(3)}", CtxOidValue);
    std::vector<Token> expected = {{TokOidParent, 3}, {TokChar, 1}};
    for (int i = 0; i < 6; i++)
        expected.push_back({TokChar, 1});  // o r g ( 3 )
    expected.push_back({TokBraceClose, 1});
    EXPECT_EQ(t.All(), expected);
}

TEST(MibTokenizerSequenceTest, EveryTokenizerEndsTheDocumentWithAnEmptyToken) {
    for (int32_t kind = 0; kind < mibContextCount; kind++) {
        for (int32_t mode : {0, 1, 2}) {
            Tokenizing t("x", kind, mode);
            t.state.blankLine = true;
            const Token token = t.At(1);
            EXPECT_EQ(token.length, 0) << "kind " << kind << " mode " << mode;
            EXPECT_TRUE(t.state.atDocumentEnd) << "kind " << kind;
        }
    }
}

TEST(MibTokenizerSequenceTest, AStringRunStopsAtTheFirstByteThatEndsOrSplitsIt) {
    // Wherever the byte stands: in the first word of 8 bytes, later, or past a window.
    for (const char stop : {'"', '\r', '\n', ':', '\0'}) {
        for (int32_t offset : {1, 2, 7, 8, 9, 15, 16, 17, 100, 3499, 3500, 3501, 3999, 4000, 4001, 7000}) {
            std::string text(size_t(offset), 'a');
            text[0] = 'x';
            for (int32_t i = 3; i < offset; i += 5)
                text[size_t(i)] = ' ';
            text += stop;
            text += std::string(50, 'b');
            Tokenizing t(text, CtxString);
            t.state.blankLine = false;
            t.state.commentLine = false;
            EXPECT_EQ(t.At(0), (Token{TokStringChar, offset})) << int(stop) << " at " << offset;
        }
    }
}

TEST(MibTokenizerSequenceTest, LongRunsInsideValuesAndListsCostLinearTime) {
    // A megabyte of digits inside an object identifier value or an import list: each
    // byte is read once, not rescanned at every position.
    for (int32_t kind : {int32_t(CtxOidValue), int32_t(CtxSymbolList)}) {
        Tokenizing t("x " + std::string(1 << 20, '7') + "}", kind);
        t.state.root.wordCount = 1;
        const std::vector<Token> tokens = t.All();
        EXPECT_EQ(tokens.size(), size_t(3 + (1 << 20)));  // x, the blank, each digit, the brace
    }
}

TEST(MibTokenizerSequenceTest, RunsAreReadInWindowsThatStartPastTheDocumentStart) {
    // Blanks, a string and a comment far enough in that the accessor's window no longer
    // starts at 0; the fast runs index that window from its start (the sanitizer build
    // reports an index before the buffer).
    const std::string blanks(6000, ' ');
    const std::string text = blanks + "x \"" + std::string(5000, 'a') + "\"\n" + blanks + "-- c\n";
    const std::string styles = mibtest::LexWhole(text).styles;
    ASSERT_EQ(styles.size(), text.size());
    EXPECT_EQ(styles.substr(6002, 5002), std::string(5002, '3'));
    EXPECT_EQ(styles.substr(11005 + 6000, 4), "1111");
}

TEST(MibTokenizerSequenceTest, TokensAcrossTheEdgesOfTheReadWindowAreReadWhole) {
    // A word of each fixed list, "::=" and a comment, beginning just before, on and just
    // after the places where the first windows end, after short words that the pass reads
    // from the same windows.
    const struct {
        const char *word;
        char style;
    } cases[] = {
        {"OBJECT-TYPE", '6'}, {"Counter32", '9'}, {"read-only", '7'}, {"::=", 'a'}, {"-- note --", '1'}};
    for (const auto &c : cases) {
        const int32_t length = int32_t(std::strlen(c.word));
        for (int32_t first : {3980, 7480}) {
            for (int32_t start = first; start < first + 24; start++) {
                std::string text;
                while (int32_t(text.size()) < start)
                    text += "ab ";
                text.resize(size_t(start - 1));
                text += ' ';
                text += c.word;
                text += '\n';
                const std::string styles = mibtest::LexWhole(text).styles;
                ASSERT_EQ(styles.size(), text.size());
                EXPECT_EQ(styles.substr(size_t(start), size_t(length)), std::string(size_t(length), c.style))
                    << c.word << " at " << start;
            }
        }
    }
}

}  // namespace
