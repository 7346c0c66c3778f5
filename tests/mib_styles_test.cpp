// The styles the Mib lexer gives each byte of the shapes of an SMI module.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LexRequest.h"
#include "mib/MibKinds.h"
#include "mib/MibLexState.h"
#include "mib_test_support.h"

using namespace mib;

namespace {

/// A part of the text and its style; parts are found one after the other.
struct Span {
    // Borrowed, not copied: the pointer must stay valid while the cases run. Literals do; the long
    // words come from std::string objects at namespace scope, which must stand above styleCases so
    // that they are built before their c_str() is taken.
    const char *text;
    // A '0' here changes no expected style but still moves the search on. PrefixExtraKeyword uses
    // one to step over the first copy of longX and reach the second.
    char style;  // as StyleText writes it: '0' to '9', 'a' = 10 ... 'g' = 16
};

// Cases are filled by position, so one that sets helperMode must also spell out
// highlightTableObject, and one that sets extraKeywords must spell out both.
struct StyleCase {
    const char *name;
    const char *text;
    std::vector<Span> spans;  // every byte outside them has style 0
    bool highlightTableObject = true;
    // What the cases expect of a string: with 0 a "::=" in it is plain string text; with 1 a blank
    // line ends it; with 2 it runs on over a blank line, but "::=" gets style 13 and the text
    // after it is no longer string.
    int32_t helperMode = 2;
    // Words separated by blanks. An entry that starts with a caret matches by prefix: "^X-" admits
    // X-a and X-b.
    const char *extraKeywords = "";
};

/// The expected style text: the spans' styles where they are found, 0 elsewhere.
std::string Expected(const StyleCase &c) {
    // Built from a C string, so it would stop at a zero byte; the zero byte test below therefore
    // writes its expected styles out by hand.
    const std::string text = c.text;
    std::string styles(text.size(), '0');
    // Search start for the next span. Spans must be listed in text order, and a short one such as
    // "a" takes the first match from here, even inside a longer word.
    size_t from = 0;
    for (const Span &span : c.spans) {
        const size_t at = text.find(span.text, from);
        if (at == std::string::npos) {
            // A non-fatal failure, since the fatal googletest assertions cannot be used in a
            // function that returns a value. The loop must then stop: npos as an index would write
            // far outside the string.
            ADD_FAILURE() << "span not found: " << span.text;
            break;
        }
        const size_t length = std::string(span.text).size();
        for (size_t i = at; i < at + length; i++)
            styles[i] = span.style;
        // Going on behind the match lets equal texts follow one another, like the two "::=" of
        // MacroDefinition, and lets a word be split: in "IfIndex", "I" covers byte 0 and "fIndex"
        // is then found at 1, which leaves the search at 7.
        from = at + length;
    }
    return styles;
}

// Found by googletest through argument-dependent lookup, so it must stay in the namespace of
// StyleCase; without it a failing case would be printed as raw bytes.
void PrintTo(const StyleCase &c, std::ostream *out) {
    *out << c.name;
}

class MibStylesTest : public testing::TestWithParam<StyleCase> {};

TEST_P(MibStylesTest, StylesEveryByte) {
    const StyleCase &c = GetParam();
    // LexWhole runs this callback before it lexes, so the options hold for the whole text; it also
    // returns only after the callback is done, which makes the capture by reference valid.
    const auto lexed = mibtest::LexWhole(c.text, [&c](MibLexer &lexer) {
        lexer.highlightTableObject = c.highlightTableObject;
        lexer.stringHelperMode = c.helperMode;
        lexer.PropertySet("lexer.mib.extra.keywords", c.extraKeywords);
    });
    // Compares the bytes outside the spans too: a word that is styled but not listed in the case
    // fails here just like a listed one with the wrong style.
    EXPECT_EQ(lexed.styles, Expected(c)) << c.text;
}

// Extra keywords against the text a word is looked up with: up to 63 bytes for a word at
// the top level, up to 127 for a word in parentheses.
const std::string longX = "X-" + std::string(70, 'z');
// longX has 72 bytes. That is over 63, so the copy at the top level keeps style 0, and within 127,
// so the copy in parentheses becomes a keyword, style 6.
const std::string prefixText = "X-a (X-b) " + longX + " (" + longX + ")\n";
const std::string k63 = std::string(63, 'K');
const std::string k64 = std::string(64, 'K');
const std::string lengthText = k63 + " " + k64 + "\n";
// Both words are listed as keywords, so length alone decides: the one of 63 bytes gets style 6 and
// the one of 64 stays 0.
const std::string lengthKeywords = k63 + " " + k64;
// Words too long for the text they are looked up with have the empty text, which a bare
// caret entry admits like every other word.
const std::string w64 = std::string(64, 'w');
// Past the 127 bytes of a word in parentheses, as w64 is past the 63 of a word at the top level.
const std::string v130 = std::string(130, 'v');
// The short x shows the caret at work on an ordinary word; the 1 must stay a number, style 5,
// because the caret admits words.
const std::string bareCaretText = "x " + w64 + " (" + v130 + " 1)\n";

const char ifTable[] =
    "ifTable OBJECT-TYPE\n"
    "    SYNTAX      SEQUENCE OF IfEntry\n"
    "    MAX-ACCESS  not-accessible\n"
    "    ::= { interfaces 2 }\n";

// The name's style is a parameter because two cases share the text and differ in
// highlightTableObject: 'f' (15) with it, '2' without. The spans "{ " and " 2 }" include their
// blanks, since blanks inside an object identifier value take style 4 while those outside keep 0.
const std::vector<Span> ifTableSpans(char nameStyle) {
    return {{"ifTable", nameStyle},  {"OBJECT-TYPE", '6'}, {"SYNTAX", '6'},
            {"SEQUENCE", '6'},       {"OF", '6'},          {"MAX-ACCESS", '6'},
            {"not-accessible", '7'}, {"::=", 'a'},         {"{ ", '4'},
            {"interfaces", 'b'},     {" 2 }", '4'}};
}

// Style 'd' (13) falls on the offending bytes alone. A name with the wrong initial case has it on
// that one letter, the rest keeping its usual style. A literal has it whole when its digits do not
// fill octets: 'ABC'H has three hexadecimal digits and '1'B one binary digit, whereas '0A'H and
// '11110000'B are plain numbers. In StringWithHelper2 the " b" after "::=" is back at 0, and the
// closing quote then acts as an opening one, taking the line end with it.
const StyleCase styleCases[] = {
    {"TableObject", ifTable, ifTableSpans('f')},
    {"TableObjectWithoutHighlighting", ifTable, ifTableSpans('2'), false},
    {"ObjectTypeInvocation",
     "ifIndex OBJECT-TYPE\n"
     "    SYNTAX      InterfaceIndex\n"
     "    MAX-ACCESS  read-only\n"
     "    STATUS      current\n"
     "    ::= { ifEntry 1 }\n",
     {{"ifIndex", '2'},
      {"OBJECT-TYPE", '6'},
      {"SYNTAX", '6'},
      {"MAX-ACCESS", '6'},
      {"read-only", '7'},
      {"STATUS", '6'},
      {"current", '7'},
      {"::=", 'a'},
      {"{ ", '4'},
      {"ifEntry", 'b'},
      {" 1 }", '4'}}},
    {"UpperCaseInitialOfAValueName",
     "IfIndex OBJECT-TYPE\n    ::= { a 1 }\n",
     {{"I", 'd'},
      {"fIndex", '2'},
      {"OBJECT-TYPE", '6'},
      {"::=", 'a'},
      {"{ ", '4'},
      {"a", 'b'},
      {" 1 }", '4'}}},
    {"LowerCaseInitialOfATypeName",
     "myString ::= TEXTUAL-CONVENTION\n    STATUS current\n    SYNTAX OCTET STRING\n",
     {{"m", 'd'},
      {"::=", 'a'},
      {"TEXTUAL-CONVENTION", '6'},
      {"STATUS", '6'},
      {"current", '7'},
      {"SYNTAX", '6'},
      {"OCTET", '9'},
      {"STRING", '9'}}},
    {"TextualConventionOfABaseType",
     "DisplayString ::= TEXTUAL-CONVENTION\n    DISPLAY-HINT \"255a\"\n    SYNTAX OCTET STRING (SIZE "
     "(0..255))\n",
     {{"DisplayString", '9'},
      {"::=", 'a'},
      {"TEXTUAL-CONVENTION", '6'},
      {"DISPLAY-HINT", '6'},
      {"\"255a\"", '3'},
      {"SYNTAX", '6'},
      {"OCTET", '9'},
      {"STRING", '9'},
      {"SIZE", '6'},
      {"0", '5'},
      {"255", '5'}}},
    {"SequenceItems",
     "IfEntry ::=\n    SEQUENCE {\n        ifIndex InterfaceIndex,\n        ifDescr OCTET STRING\n    }\n",
     {{"::=", 'a'}, {"SEQUENCE", '6'}, {"ifIndex", '2'}, {"ifDescr", '2'}, {"OCTET", '9'}}},
    {"NamedNumbers",
     "Status ::= INTEGER { up(1), Down(2) }\n",
     {{"::=", 'a'}, {"INTEGER", '9'}, {"up", 'e'}, {"1", '5'}, {"D", 'd'}, {"own", 'e'}, {"2", '5'}}},
    {"ImportList",
     "IMPORTS\n    MODULE-IDENTITY, OBJECT-TYPE\n    FROM SNMPv2-SMI;\n",
     {{"IMPORTS", '6'}, {"SNMPv2-SMI", 'c'}}},
    {"ImportListWithACommentAfterFrom",
     "IMPORTS\n    MODULE-IDENTITY, OBJECT-TYPE\n    FROM -- the SMI\n    SNMPv2-SMI;\n",
     {{"IMPORTS", '6'}, {"-- the SMI", '1'}, {"SNMPv2-SMI", 'c'}}},
    {"SizeConstraint",
     "SYNTAX OCTET STRING (SIZE (0..255))\n",
     {{"SYNTAX", '6'}, {"OCTET", '9'}, {"STRING", '9'}, {"SIZE", '6'}, {"0", '5'}, {"255", '5'}}},
    {"StringWithHelper2", "x \"a ::= b\"\n", {{"\"a ", '3'}, {"::=", 'd'}, {"\"\n", '3'}}},
    {"StringWithHelper0", "x \"a ::= b\" y\n", {{"\"a ::= b\"", '3'}}, true, 0},
    {"StringWithHelper1EndsAtABlankLine",
     "DESCRIPTION \"open\n  \nx\n",
     {{"DESCRIPTION", '6'}, {"\"open\n  ", '3'}},
     true,
     1},
    {"StringWithHelper1GoesOnOverAFilledLine",
     "DESCRIPTION \"open\n x\ny\"\n",
     {{"DESCRIPTION", '6'}, {"\"open\n x\ny\"", '3'}},
     true,
     1},
    {"StringWithHelper2GoesOnOverABlankLine",
     "DESCRIPTION \"open\n  \nx\"\n",
     {{"DESCRIPTION", '6'}, {"\"open\n  \nx\"", '3'}}},
    {"HexAndBinaryStrings",
     "DEFVAL { 'ABC'H } x '0A'H '11110000'B '1'B\n",
     {{"DEFVAL", '6'}, {"'ABC'H", 'd'}, {"'0A'H", '5'}, {"'11110000'B", '5'}, {"'1'B", 'd'}}},
    {"ValueAssignmentEndedByANumber",
     "maxValue INTEGER ::= 5\n",
     {{"INTEGER", '9'}, {"::=", 'a'}, {"5", '5'}}},
    {"MacroDefinition",
     "OBJECT-TYPE MACRO ::=\nBEGIN\n  TYPE NOTATION ::= x\nEND\n",
     {{"OBJECT-TYPE", 'g'},
      {"MACRO", '6'},
      {"::=", 'a'},
      {"BEGIN", '6'},
      {"TYPE", '6'},
      {"NOTATION", '6'},
      {"::=", 'a'},
      {"END", '6'}}},
    {"MacroKeywordFirstInTheTree", "MACRO x\n", {{"MACRO", 'g'}}},
    {"MacroNameThatIsAWord",
     "MYMACRO MACRO ::= BEGIN END\n",
     {{"MYMACRO", 'g'}, {"MACRO", '6'}, {"::=", 'a'}, {"BEGIN", '6'}, {"END", '6'}}},
    {"KeywordsInASequenceItem",
     "E ::= SEQUENCE { x OBJECT IDENTIFIER }\n",
     {{"::=", 'a'}, {"SEQUENCE", '6'}, {"x", '2'}, {"OBJECT", '6'}, {"IDENTIFIER", '6'}}},
    {"WordsAfterTheFirstInAnOidValue",
     "x OBJECT IDENTIFIER ::= { iso org(3) dod(6) 1 }\n",
     {{"x", '2'},
      {"OBJECT", '6'},
      {"IDENTIFIER", '6'},
      {"::=", 'a'},
      {"{ ", '4'},
      {"iso", 'b'},
      {" org(3) dod(6) 1 }", '4'}}},
    {"ValueAssignmentWithUpperCaseName",
     "Bad OBJECT IDENTIFIER ::= { a 1 }\n",
     {{"B", 'd'},
      {"ad", '2'},
      {"OBJECT", '6'},
      {"IDENTIFIER", '6'},
      {"::=", 'a'},
      {"{ ", '4'},
      {"a", 'b'},
      {" 1 }", '4'}}},
    {"NameAloneOnItsLine",
     "sysDescr\n    OBJECT-TYPE\n    ::= { system 1 }\n",
     {{"sysDescr", '2'}, {"OBJECT-TYPE", '6'}, {"::=", 'a'}, {"{ ", '4'}, {"system", 'b'}, {" 1 }", '4'}}},
    {"Comments", "-- a -- b\nx -- c\n", {{"-- a --", '1'}, {"-- c", '1'}}},
    // Comments after a word that waits for the next line are kept as one run and styled
    // again from the text: every way a comment ends, with CR LF and at the document's end.
    {"CommentLinesAfterAWaitingWord",
     "word\n-- a --  -- b\n----\n---\r\n\t-- x -- -- y\n\n--\n-- c",
     {{"-- a --", '1'},
      {"-- b", '1'},
      {"----", '1'},
      {"---", '1'},
      {"-- x --", '1'},
      {"-- y", '1'},
      {"--", '1'},
      {"-- c", '1'}}},
    {"CommentLinesBeforeTheMacroThatNamesTheWord",
     "sysDescr\n-- a\n  -- b -- -- c\n    OBJECT-TYPE\n    ::= { system 1 }\n",
     {{"sysDescr", '2'},
      {"-- a", '1'},
      {"-- b --", '1'},
      {"-- c", '1'},
      {"OBJECT-TYPE", '6'},
      {"::=", 'a'},
      {"{ ", '4'},
      {"system", 'b'},
      {" 1 }", '4'}}},
    {"CommentLinesInsideAnObjectIdentifierValue",
     "x OBJECT IDENTIFIER ::= { iso -- a\n-- b -- -- c\n\t--\n 3 }\n",
     {{"x", '2'},
      {"OBJECT", '6'},
      {"IDENTIFIER", '6'},
      {"::=", 'a'},
      {"{ ", '4'},
      {"iso", 'b'},
      {" ", '4'},
      {"-- a", '1'},
      {"\n", '4'},
      {"-- b --", '1'},
      {" ", '4'},
      {"-- c", '1'},
      {"\n\t", '4'},
      {"--", '1'},
      {"\n 3 }", '4'}}},
    {"SyntaxOnAnEarlierLine",
     "x OBJECT-TYPE\n    SYNTAX\n        myType\n    ::= { y 1 }\n",
     {{"x", '2'},
      {"OBJECT-TYPE", '6'},
      {"SYNTAX", '6'},
      {"m", 'd'},
      {"::=", 'a'},
      {"{ ", '4'},
      {"y", 'b'},
      {" 1 }", '4'}}},
    {"KeywordInParens", "(SIZE 7)\n", {{"SIZE", '6'}, {"7", '5'}}},
    {"AccessValues", "ACCESS read-write\n", {{"ACCESS", '6'}, {"read-write", '7'}}},
    {"SequenceOfTypeName", "SEQUENCE OF myEntry\n", {{"SEQUENCE", '6'}, {"OF", '6'}, {"m", 'd'}}},
    {"UnterminatedStringAtDocumentEnd", "x \"never closed\n  more", {{"\"never closed\n  more", '3'}}},
    {"UnclosedBracesAtDocumentEnd", "x ::= { a b", {{"::=", 'a'}, {"{ ", '4'}, {"a", 'b'}, {" b", '4'}}},
    {"PrefixExtraKeyword",
     prefixText.c_str(),
     {{"X-a", '6'}, {"X-b", '6'}, {longX.c_str(), '0'}, {longX.c_str(), '6'}},
     true,
     2,
     "^X-"},
    {"ExtraKeywordsOf63And64Bytes",
     lengthText.c_str(),
     {{k63.c_str(), '6'}},
     true,
     2,
     lengthKeywords.c_str()},
    {"BareCaretMakesEveryWordAKeyword",
     bareCaretText.c_str(),
     {{"x", '6'}, {w64.c_str(), '6'}, {v130.c_str(), '6'}, {"1", '5'}},
     true,
     2,
     "^"},
    {"LongWordIsNoKeyword", "SYNTAXSYNTAXSYNTAXSYNTAXSYNTAXSYNTAXSYNTAXSYNTAXSYNTAXSYNTAXSYNTAX x\n", {}},
};

// The case name becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MibStylesTest, testing::ValuesIn(styleCases),
                         [](const testing::TestParamInfo<StyleCase> &info) { return info.param.name; });

// A zero byte in the text is a byte like any other: it ends a word, belongs to strings,
// comments and braces, and a line that holds one is not blank.
TEST(MibStylesZeroByteTest, AZeroByteIsAnOrdinaryByte) {
    using namespace std::string_literals;
    // The s suffix keeps the full length; a std::string made from the plain literal would end at
    // the first zero byte. No octal digit may directly follow \0 here, because it would become
    // part of the escape.
    const std::string text = "a\0b \"s\0t\" -- c\0d\n\0\nx ::= { p\0 1 }\n"s;
    const auto lexed = mibtest::LexWhole(text);
    // One string per line: the word a, the zero byte and the word b; the string and the
    // comment with theirs; the zero byte alone; the object identifier value.
    EXPECT_EQ(lexed.styles, std::string("00003333301111110") + "00" + "00aaa044b444440");
    // One level per line, counting the empty one after the last line feed. 0x1000 on top of 0x400
    // marks a blank line: the last has it, while the second, which holds just a zero byte, does
    // not.
    EXPECT_EQ(lexed.levels, (std::vector<int32_t>{0x400, 0x400, 0x400, 0x1400}));
}

TEST(MibNodeStyleTest, EveryKindHasItsStyle) {
    mibtest::OwnedLexer lexer;
    // Refers to the lexer itself, not a copy, so the property set further down shows through it.
    const MibLexer &options = *lexer.lexer;
    // Indexed by node kind, so the order must follow the kinds' numbers. The 15 at index 3 relies
    // on table highlighting being on by default, as nothing is set before the loop.
    const int expected[] = {0, 0,  2, 15, 2, 14, 0, 13, 11, 5, 3,  6, 6, 9,
                            7, 12, 0, 10, 0, 0,  0, 4,  0,  0, 16, 1, 1};
    // The bound equals the length of the array above; a new kind needs both changed.
    for (int32_t kind = 0; kind < 27; kind++) {
        MibNode node(kind, 0);
        EXPECT_EQ(node.StyleOf(options), expected[kind]) << kind;
    }
    // Just below the range, just past it and far outside: such kinds must give style 0 rather than
    // be used as an index.
    for (int32_t kind : {-1, 27, 1000}) {
        MibNode node(kind, 0);
        EXPECT_EQ(node.StyleOf(options), 0) << kind;
    }
    // Must come after the loop, which expects the table name's own style. With the option off it
    // falls back to 2, the style of any defined name.
    lexer->PropertySet("lexer.mib.highlight.table.object", "0");
    MibNode table(CtxTableName, 0);
    MibNode defined(CtxDefinedName, 0);
    EXPECT_EQ(table.StyleOf(options), 2);
    EXPECT_EQ(defined.StyleOf(options), 2);
}

TEST(MibStylesEmissionTest, NumberAfterAssignEmitsTheDefinitionAtOnce) {
    // With points allowed at any distance, the restart table shows where trees were
    // emitted: right after the number when it follows "::=", at the line end otherwise.
    struct Case {
        const char *text;
        bool emittedAtTheNumber;
    };
    // The comment after the number keeps the line end away from it, so a point recorded at the
    // line end cannot be mistaken for one right after the number.
    for (const Case &c : {Case{"maxValue INTEGER ::=\n    5 -- rest\n", true},
                          Case{"maxValue INTEGER\n    5 -- rest\n", false}}) {
        // A fresh lexer for each text, so the restart table holds no points from the one before.
        mibtest::OwnedLexer lexer;
        // Has to be set before Lex, which records the points.
        lexer->restarts.restartSpacing = 1;
        MemoryDocument document(c.text);
        lexer->Lex(0, document.Length(), 0, &document);
        // Offset of the byte after the number: in the first text the 5 stands at 25, giving 26; in
        // the second at 21, giving 22. It is the sole 5 in either text.
        const int32_t afterNumber = int32_t(std::string(c.text).find('5')) + 1;
        const auto points = mibtest::RestartPoints(*lexer.lexer);
        // Counting, rather than searching, also catches a point recorded twice at the same place.
        EXPECT_EQ(std::count(points.begin(), points.end(), afterNumber), c.emittedAtTheNumber ? 1 : 0)
            << c.text;
        // Dense restart points must not alter the result: the styles have to equal those of a
        // lexer left at its default spacing.
        EXPECT_EQ(mibtest::StyleText(document.Styles()), mibtest::LexWhole(c.text).styles);
    }
}

}  // namespace
