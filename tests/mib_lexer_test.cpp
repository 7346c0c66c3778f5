// The Mib lexer object: options, keyword lists and the restart table it starts with.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "mib_test_support.h"

using namespace mib;

using mibtest::NewMib;

namespace {

// A lexer is given back through its own Release, not with delete. unique_ptr skips the deleter for
// null, so a NewMib that returned null would only fail the test's assertion.
struct LexerDeleter {
    void operator()(MibLexer *lexer) const { lexer->Release(); }
};
using LexerPtr = std::unique_ptr<MibLexer, LexerDeleter>;

// The names come as one string with a line end after each, the last included, and their order is
// part of what is checked.
TEST(MibLexerTest, DescribesItsFourOptionsInOrder) {
    LexerPtr lexer(NewMib());
    ASSERT_NE(lexer, nullptr);
    EXPECT_EQ(lexer->Version(), 0);
    EXPECT_STREQ(lexer->PropertyNames(),
                 "fold\nlexer.mib.extra.keywords\nlexer.mib.string.termination.helper.mode\n"
                 "lexer.mib.highlight.table.object\n");
    // The types are Scintilla's codes: 0 for boolean, 1 for integer, 2 for string. A null
    // description means the lexer must answer with a null pointer, not with empty text.
    struct Option {
        const char *name;
        int type;
        const char *description;
    };
    const Option options[] = {
        {"fold", 0, nullptr},
        {"lexer.mib.extra.keywords", 2, "List of additional keywords to highlight."},
        {"lexer.mib.string.termination.helper.mode", 1,
         "Normally every addition/deletion of a quotation mark will change all strings to non-strings and "
         "all non-strings to strings throughout the file. Values: 0 - no helper, 1 - empty line terminates "
         "string, 2 assign op (::=) terminates string."},
        {"lexer.mib.highlight.table.object", 0,
         "Use different highlighting for table objects based on the existence of SEQUENCE OF."},
    };
    for (const Option &option : options) {
        // Adds the option's name to any failure in this round, since the checks themselves do not
        // print it.
        SCOPED_TRACE(option.name);
        EXPECT_EQ(lexer->PropertyType(option.name), option.type);
        if (option.description)
            EXPECT_STREQ(lexer->DescribeProperty(option.name), option.description);
        else
            EXPECT_EQ(lexer->DescribeProperty(option.name), nullptr);
    }
}

// Checks the fields directly, before any lexing. The single point at 0 is there from the start, so
// the first pass already has a place to begin; helper mode 2 is the default that the expected
// styles of other tests rely on.
TEST(MibLexerTest, StartsWithDefaultsAndOneRestartPoint) {
    LexerPtr lexer(NewMib());
    EXPECT_TRUE(lexer->fold);
    EXPECT_TRUE(lexer->highlightTableObject);
    EXPECT_EQ(lexer->stringHelperMode, 2);
    EXPECT_TRUE(lexer->extraKeywords.empty());
    ASSERT_NE(lexer->restarts.restartPoints, nullptr);
    EXPECT_EQ(lexer->restarts.restartCount, 1);
    EXPECT_EQ(lexer->restarts.restartCapacity, 128);
    EXPECT_EQ(lexer->restarts.restartSpacing, 256);
    EXPECT_EQ(lexer->restarts.restartPoints[0], 0);
}

// Words that belong to one list and not another are the telling cases: INTEGER is a base type but
// no keyword, OBJECT is both, and TEXTUAL-CONVENTION is no macro name.
TEST(MibLexerTest, BuildsTheFourLists) {
    LexerPtr lexer(NewMib());
    // Holds references to the lexer's own lists, so the lexer must outlive the table.
    struct Case {
        const WordList &list;
        const char *word;
        bool member;
    };
    const Case cases[] = {
        {lexer->keywordList, "OBJECT-TYPE", true},  // every macro name is a keyword
        {lexer->keywordList, "TRAP-TYPE", true},
        {lexer->keywordList, "ACCESS", true},  // the first fixed keyword, right after the macro names
        {lexer->keywordList, "VARIATION", true},
        {lexer->keywordList, "OBJECT", true},
        {lexer->keywordList, "IDENTIFIER", true},
        {lexer->keywordList, "UNITS", true},
        {lexer->keywordList, "INTEGER", false},
        {lexer->keywordList, "STRING", false},
        {lexer->keywordList, "syntax", false},  // case-sensitive
        {lexer->baseTypeList, "INTEGER", true},
        {lexer->baseTypeList, "TAddress", true},
        {lexer->baseTypeList, "OBJECT", true},
        {lexer->baseTypeList, "Integer", false},
        {lexer->accessValueList, "read-create", true},
        {lexer->accessValueList, "accessible-for-notify", true},
        {lexer->accessValueList, "write-only", true},
        {lexer->accessValueList, "read-write-create", false},
        {lexer->macroNameList, "AGENT-CAPABILITIES", true},
        {lexer->macroNameList, "TRAP-TYPE", true},
        {lexer->macroNameList, "TEXTUAL-CONVENTION", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.list.InList(c.word), c.member) << c.word;
}

// Follows one lexer through successive values of the option. Each new value replaces the extra
// words of the one before, while the built-in keywords and macro names stay.
TEST(MibLexerTest, ExtraKeywordsJoinAndLeaveTheKeywordList) {
    LexerPtr lexer(NewMib());
    EXPECT_EQ(lexer->PropertySet("lexer.mib.extra.keywords", "FROM WITH"), 0);
    EXPECT_TRUE(lexer->keywordList.InList("FROM"));
    EXPECT_TRUE(lexer->keywordList.InList("WITH"));
    // Built-in words are checked too, because a rebuild that took only the extra text would lose
    // them.
    EXPECT_TRUE(lexer->keywordList.InList("SYNTAX"));
    EXPECT_TRUE(lexer->keywordList.InList("AGENT-CAPABILITIES"));
    EXPECT_FALSE(lexer->keywordList.InList("from"));

    // The same text again rebuilds nothing: the list keeps its very storage.
    const char *const *words = lexer->keywordList.words;
    EXPECT_EQ(lexer->PropertySet("lexer.mib.extra.keywords", "FROM WITH"), 0);
    // Compares addresses, not contents: a rebuilt list with equal words would satisfy InList just
    // as well.
    EXPECT_EQ(lexer->keywordList.words, words);

    EXPECT_EQ(lexer->PropertySet("lexer.mib.extra.keywords", ""), 0);
    EXPECT_FALSE(lexer->keywordList.InList("FROM"));
    EXPECT_FALSE(lexer->keywordList.InList("WITH"));
    // VARIATION is built in, so it must survive the removal of the extra words.
    EXPECT_TRUE(lexer->keywordList.InList("VARIATION"));

    // In a WordList a leading ^ makes the entry a prefix: "^X-" accepts every word that starts
    // with "X-", so "X-anything" matches and "Y-anything" does not.
    EXPECT_EQ(lexer->PropertySet("lexer.mib.extra.keywords", "^X-"), 0);
    EXPECT_TRUE(lexer->keywordList.InList("X-anything"));
    EXPECT_FALSE(lexer->keywordList.InList("Y-anything"));
}

// INTEGER ends up in both the base type list and the keyword list, and the keyword style wins:
// bytes 9 to 15 change from 9 to 6. FROM, at bytes 2 to 5, goes from the default 0 to 6.
TEST(MibLexerTest, ExtraKeywordsStyleWordsAsKeywords) {
    const std::string text = "a FROM b INTEGER";
    EXPECT_EQ(mibtest::LexWhole(text).styles, "0000000009999999");
    const auto withExtra = mibtest::LexWhole(
        text, [](MibLexer &lexer) { lexer.PropertySet("lexer.mib.extra.keywords", "FROM INTEGER"); });
    EXPECT_EQ(withExtra.styles, "0066660006666666");
}

TEST(MibLexerTest, HelperModesOtherThanOneAndTwoMeanNoHelper) {
    // With no helper, "::=" inside a string is three string bytes.
    const std::string text = "\"a ::= b\" x";
    // The string covers bytes 0 to 8, both quotation marks included; the space and the x after it
    // are default text.
    const std::string noHelper = "33333333300";
    for (const char *value : {"0", "3", "-1", "none"}) {
        const auto lexed = mibtest::LexWhole(text, [value](MibLexer &lexer) {
            lexer.PropertySet("lexer.mib.string.termination.helper.mode", value);
        });
        EXPECT_EQ(lexed.styles, noHelper) << value;
    }
    // The default mode 2, for contrast: the string ends before "::=" at byte 3, the operator gets
    // its own style, and the quotation mark at byte 8, meant to close, now opens a new string that
    // runs to the end.
    EXPECT_EQ(mibtest::LexWhole(text).styles, "333ddd00333");
}

// Three of the four options are changed after a lex; the string helper mode is left out. The
// recorded points must come through identical, so a later pass can still start from them.
TEST(MibLexerTest, OtherOptionChangesKeepTheRestartTable) {
    LexerPtr lexer(NewMib());
    MemoryDocument document(mibtest::Definitions(20));
    lexer->Lex(0, document.Length(), 0, &document);
    const auto points = mibtest::RestartPoints(*lexer);
    // Asks for clearly more than the one point a new lexer has; otherwise a table reset to its
    // initial state could pass as unchanged.
    ASSERT_GT(points.size(), 5u);
    lexer->PropertySet("lexer.mib.highlight.table.object", "0");
    lexer->PropertySet("lexer.mib.extra.keywords", "FOO");
    lexer->PropertySet("fold", "0");
    EXPECT_EQ(mibtest::RestartPoints(*lexer), points);
}

// The restart table only saves work, so a lexer without its array must produce the same styles.
// Releasing it here puts the lexer in that state, with a null pointer and a count of 0, and lexing
// must not bring the array back.
TEST(MibLexerTest, WorksWithoutARestartArray) {
    LexerPtr lexer(NewMib());
    lexer->restarts.Release();
    EXPECT_EQ(lexer->restarts.restartCount, 0);
    const std::string text = mibtest::Definitions(10);
    MemoryDocument document(text);
    lexer->Lex(0, document.Length(), 0, &document);
    EXPECT_EQ(mibtest::StyleText(document.Styles()), mibtest::LexWhole(text).styles);
    EXPECT_EQ(lexer->restarts.restartPoints, nullptr);

    // Every later pass begins at 0.
    document.EnableLog(true);
    // Asks for 10 bytes from the middle of the document. Logging was switched on only after the
    // first lex, so the log holds this pass alone.
    lexer->Lex(unsigned(document.Length() / 2), 10, 0, &document);
    // Keeps the loop from passing on a log without a single StartStyling call, where the check on
    // the position would never run.
    bool started = false;
    for (const DocumentCall &call : document.log) {
        if (call.kind == DocumentCall::StartStyling) {
            EXPECT_EQ(call.first, 0);
            started = true;
        }
    }
    EXPECT_TRUE(started);
}

}  // namespace
