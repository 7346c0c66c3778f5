// Every style number of both lexers has a stable name and a description for hosts
// that list styles; numbers a lexer never writes, and numbers beyond its styles, have
// empty texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Lexer5Catalogue.h"

namespace {

// What one lexer must report. namedStyles is one past the highest style number and counts the
// unwritten ones too: Make's 23 covers styles 0 to 22, and without 7, 8 and 9 leaves 20 that need
// a name.
struct LexerStyles {
    const char *lexer;
    int namedStyles;
    const char *prefix;
    std::set<int> unwritten;
};

const LexerStyles lexerStyles[] = {
    {"Make", 23, "make.", {7, 8, 9}},
    {"Mib", 17, "mib.", {8}},
};

// Accepts lower-case ASCII letters and dots only, so digits, underscores and capitals fail. The
// last test refuses an empty name and a bare prefix such as "make.", which would otherwise pass
// the prefix check.
bool IsStableName(const std::string &name) {
    for (char ch : name) {
        if (!((ch >= 'a' && ch <= 'z') || ch == '.'))
            return false;
    }
    return !name.empty() && name.back() != '.';
}

TEST(StyleNames, EveryWrittenStyleHasANameAndDescription) {
    for (const LexerStyles &expected : lexerStyles) {
        SCOPED_TRACE(expected.lexer);
        ILexer5 *lexer = CreateLexer5ByName(expected.lexer);
        // An ASSERT, because the next line already calls through the pointer.
        ASSERT_NE(lexer, nullptr);
        ASSERT_EQ(lexer->NamedStyles(), expected.namedStyles);
        // Made anew for each lexer: names must be unique within one lexer, not across both.
        std::set<std::string> names;
        for (int style = 0; style < lexer->NamedStyles(); style++) {
            SCOPED_TRACE(style);
            const std::string name = lexer->NameOfStyle(style);
            const std::string tags = lexer->TagsOfStyle(style);
            const std::string description = lexer->DescriptionOfStyle(style);
            // Unwritten numbers lie inside the range, so they must answer with empty texts and are
            // kept out of the uniqueness check, where their equal names would collide.
            if (expected.unwritten.count(style)) {
                EXPECT_EQ(name, "");
                EXPECT_EQ(tags, "");
                EXPECT_EQ(description, "");
                continue;
            }
            // rfind with position 0 can match only at index 0, which makes this a starts-with
            // test.
            EXPECT_EQ(name.rfind(expected.prefix, 0), 0u) << name;
            EXPECT_TRUE(IsStableName(name)) << name;
            EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
            EXPECT_NE(tags, "");
            EXPECT_NE(description, "");
        }
        // The neighbours just outside the range come first, -1 and 23 for Make, then far values up
        // to the limits of int. EXPECT_STREQ also fails on a null pointer, so the answer must be a
        // real empty string.
        for (int style : {-1, expected.namedStyles, 63, 255, INT32_MIN, INT32_MAX}) {
            SCOPED_TRACE(style);
            EXPECT_STREQ(lexer->NameOfStyle(style), "");
            EXPECT_STREQ(lexer->TagsOfStyle(style), "");
            EXPECT_STREQ(lexer->DescriptionOfStyle(style), "");
        }
        lexer->Release();
    }
}

// Hosts store user colours under these names: they must not move.
TEST(StyleNames, NamesStayWithTheirNumbers) {
    struct Case {
        const char *lexer;
        int style;
        const char *name;
        const char *description;
    };
    const Case cases[] = {
        {"Make", 0, "make.default", "unclassified lines, blanks and words between classified nodes"},
        {"Make", 5, "make.target", "rule targets with the rule colon"},
        {"Make", 12, "make.recipe", "recipe text"},
        {"Make", 22, "make.nmake.directive", "directive keywords in nmake preprocessor lines"},
        {"Mib", 3, "mib.string", "strings"},
        {"Mib", 10, "mib.assign", "\"::=\""},
        {"Mib", 15, "mib.table.object", "names of table objects"},
        {"Mib", 16, "mib.macro.name", "the name of a macro being defined"},
    };
    // Pins a few numbers of each lexer exactly, where the test above checks only the form of the
    // names: two swapped names would pass there and fail here.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.lexer) + " " + std::to_string(c.style));
        ILexer5 *lexer = CreateLexer5ByName(c.lexer);
        ASSERT_NE(lexer, nullptr);
        EXPECT_STREQ(lexer->NameOfStyle(c.style), c.name);
        EXPECT_STREQ(lexer->DescriptionOfStyle(c.style), c.description);
        lexer->Release();
    }
}

}  // namespace
