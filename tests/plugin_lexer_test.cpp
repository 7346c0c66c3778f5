// The lexer object: option registration and lookup, PropertySet parsing and change
// detection, and the fixed answers of the ILexer operations.
#include <gtest/gtest.h>

#include <string>

#include "MemoryDocument.h"
#include "TestLexer.h"

// Drives the lexer through direct calls, with no editor behind it: option text goes in through
// PropertySet, and the tests read back the stored field and the hook calls that TestLexer records
// in changes. Lex and Fold run against a MemoryDocument instead, whose log must match the expected
// calls exactly. Tests that need a lexer build their own, so no option value or recorded change
// carries over between tests.
TEST(PluginLexer, ListsOptionsInRegistrationOrder) {
    TestLexer lexer;
    const char *names = lexer.PropertyNames();
    EXPECT_STREQ(names, "test.flag\ntest.count\ntest.words\n");
    // Compares addresses, not text: a second call must return the same buffer.
    EXPECT_EQ(lexer.PropertyNames(), names) << "the text is built once";
    EXPECT_EQ(lexer.PropertyType("test.flag"), PropertyBoolean);
    EXPECT_EQ(lexer.PropertyType("test.count"), PropertyInteger);
    EXPECT_EQ(lexer.PropertyType("test.words"), PropertyString);
    EXPECT_STREQ(lexer.DescribeProperty("test.count"), "An integer");
    // A registered option may have no description, so a null here does not by itself mean an
    // unknown name.
    EXPECT_EQ(lexer.DescribeProperty("test.words"), nullptr);
}

TEST(PluginLexer, UnknownNamesAreRefused) {
    TestLexer lexer;
    // Near misses in case, trailing space and length: a lookup must match the whole name exactly.
    for (const char *name : {"test.Flag", "test.flag ", "", "fold"}) {
        EXPECT_EQ(lexer.PropertySet(name, "1"), -1) << name;
        EXPECT_EQ(lexer.PropertyType(name), 0) << name;
        EXPECT_EQ(lexer.DescribeProperty(name), nullptr) << name;
    }
    EXPECT_EQ(lexer.PropertySet(nullptr, "1"), -1);
    EXPECT_TRUE(lexer.changes.empty());
}

TEST(PluginLexer, LexerWithoutOptionsNamesNothing) {
    PluginLexer lexer;
    EXPECT_STREQ(lexer.PropertyNames(), "");
}

TEST(PluginLexer, FixedAnswers) {
    TestLexer lexer;
    EXPECT_EQ(lexer.Version(), 0);
    EXPECT_EQ(lexer.DescribeWordListSets(), nullptr);
    EXPECT_EQ(lexer.WordListSet(0, "alpha beta"), -1);
    EXPECT_EQ(lexer.PrivateCall(1, &lexer), nullptr);
    // The refused word list must not reach the string option, which keeps its starting value.
    EXPECT_EQ(lexer.words, "alpha");
}

// Leading blanks and one sign are accepted, then digits up to the first other character. Without a
// digit directly after the sign the result is 0, as in "- 5", and values beyond 32 bits stop at
// the nearest limit.
TEST(ParseDecimal, ReadsLikeTheHost) {
    const struct {
        const char *text;
        int32_t value;
    } cases[] = {
        {"0", 0},
        {"12", 12},
        {"  -3", -3},
        {"\t+5", 5},
        {"42abc", 42},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"- 5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(PluginLexer, BooleanOption) {
    TestLexer lexer;
    // Order matters: every step runs on the same lexer, and changes tells whether the value
    // differs from the one the previous step left. "5" turns the flag on, so "1" after it is no
    // change.
    const struct {
        const char *text;
        bool value;
        bool changes;
    } steps[] = {
        {"0", false, false}, {"5", true, true},     {"1", true, false},  {"-1", true, false},
        {"", false, true},   {"yes", false, false}, {" 2x", true, true}, {"x2", false, true},
    };
    size_t expectedChanges = 0;
    for (const auto &step : steps) {
        // The result is 0 even when the value stays the same; it reports a known option, not a
        // change.
        EXPECT_EQ(lexer.PropertySet("test.flag", step.text), 0) << step.text;
        EXPECT_EQ(lexer.flag, step.value) << step.text;
        expectedChanges += step.changes;
        EXPECT_EQ(lexer.changes.size(), expectedChanges) << step.text;
    }
    // The hook sees the parsed value: "x2" has no leading digits and is recorded as 0.
    EXPECT_EQ(lexer.changes.back(), "test.flag=0");
}

TEST(PluginLexer, IntegerOption) {
    TestLexer lexer;
    EXPECT_EQ(lexer.PropertySet("test.count", "7"), 0);
    EXPECT_TRUE(lexer.changes.empty()) << "same value: no hook";
    EXPECT_EQ(lexer.PropertySet("test.count", "  -12px"), 0);
    EXPECT_EQ(lexer.count, -12);
    ASSERT_EQ(lexer.changes.size(), 1u);
    EXPECT_EQ(lexer.changes[0], "test.count=-12");
    // Text without a number is not refused: it stores 0, which differs from -12 and so counts as a
    // second change.
    EXPECT_EQ(lexer.PropertySet("test.count", "none"), 0);
    EXPECT_EQ(lexer.count, 0);
    EXPECT_EQ(lexer.changes.size(), 2u);
}

TEST(PluginLexer, StringOptionDetectsEveryDifference) {
    TestLexer lexer;
    EXPECT_EQ(lexer.PropertySet("test.words", "alpha"), 0);
    EXPECT_TRUE(lexer.changes.empty());
    EXPECT_EQ(lexer.PropertySet("test.words", "alph"), 0) << "a prefix differs in length";
    EXPECT_EQ(lexer.words, "alph");
    EXPECT_EQ(lexer.PropertySet("test.words", ""), 0);
    EXPECT_EQ(lexer.words, "");
    const std::vector<std::string> expected = {"test.words=alph", "test.words="};
    EXPECT_EQ(lexer.changes, expected) << "each change calls the option's own hook once, after storing";
}

TEST(PluginLexer, ReleaseDestroysTheObject) {
    ILexer *lexer = new TestLexer();
    lexer->PropertyNames();  // the cache is released with the object
    // Release ends the object's life, so a delete after it would destroy it twice.
    lexer->Release();
}

TEST(PluginLexer, DefaultPassesStyleZeroAndFoldNothing) {
    MemoryDocument document("abc\ndef\n");
    document.EnableLog(true);
    PluginLexer lexer;
    lexer.Fold(0, document.Length(), 0, &document);
    EXPECT_TRUE(document.log.empty()) << "Fold sends no styles and no levels";

    // The log is still empty here, so the same document can show the calls of Lex alone.
    PluginLexer plain;
    plain.Lex(2, 4, 0, &document);
    const std::vector<DocumentCall> expected = {
        {DocumentCall::StartStyling, 2, 0},
        {DocumentCall::SetStyles, 4, 0},
    };
    EXPECT_EQ(document.log, expected);
}

TEST(PluginLexer, RangesAreKeptInsideTheDocument) {
    // The document has 300 bytes, so 1000 bytes from 250 are cut to 50. A start at or past the
    // end, or a length of zero or less, must produce no calls at all, not even StartStyling.
    // 0x80000000 would turn negative as a signed 32-bit position.
    const struct {
        unsigned start;
        int length;
        std::vector<DocumentCall> calls;
    } cases[] = {
        {250, 1000, {{DocumentCall::StartStyling, 250, 0}, {DocumentCall::SetStyles, 50, 0}}},
        {300, 10, {}},
        {5000, 10, {}},
        {0x80000000u, 10, {}},
        {10, -5, {}},
        {0, 0, {}},
    };
    for (const auto &c : cases) {
        MemoryDocument document(std::string(300, 'a'));
        document.EnableLog(true);
        PluginLexer lexer;
        lexer.Lex(c.start, c.length, 0, &document);
        EXPECT_EQ(document.log, c.calls) << c.start << " " << c.length;
        EXPECT_EQ(document.outOfRangeWrites, 0);
    }
}
