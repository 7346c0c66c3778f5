// The lexers' descriptions of themselves, which every catalogue, style table and file
// pattern of the package is read from.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "LexerList.h"
#include "PluginLexer.h"

namespace {

// Digits, capitals and underscores fail, while doubled hyphens pass. An empty name skips the loop
// and is refused below, where empty() has to come first because front() and back() need a
// character.
bool IsKebabCase(const std::string &name) {
    for (char ch : name) {
        if (!((ch >= 'a' && ch <= 'z') || ch == '-'))
            return false;
    }
    return !name.empty() && name.front() != '-' && name.back() != '-';
}

TEST(LexerDescriptor, EveryLexerDescribesItsCatalogueRowAndFiles) {
    std::set<std::string> names;
    for (int32_t i = 0; i < lexerCount; i++) {
        const LexerDescriptor &lexer = *lexerList[i];
        SCOPED_TRACE(lexer.name);
        EXPECT_TRUE(names.insert(lexer.name).second) << "two lexers of one name";
        // The lookup must return the very object in the list, not an equal copy.
        EXPECT_EQ(FindLexer(lexer.name), &lexer);
        EXPECT_NE(lexer.statusText[0], 0);
        // An assertion rather than an expectation, since building a std::string from null on the
        // next line would be undefined.
        ASSERT_NE(lexer.lineComment, nullptr);
        EXPECT_NE(std::string(lexer.lineComment), "");
        ASSERT_NE(lexer.filesCalled, nullptr);
        EXPECT_NE(std::string(lexer.filesCalled), "") << "the command's help names its files";
        EXPECT_TRUE(*lexer.fileNames || *lexer.extensions || *lexer.nameParts) << "no file is the lexer's";
        // The array ends with a null pointer. Extensions are listed without their dot, as "mk" and
        // not ".mk".
        for (const char *const *extension = lexer.extensions; *extension; extension++)
            EXPECT_EQ(std::string(*extension).find('.'), std::string::npos) << *extension;
        // A level keeps its depth below the white flag, in twelve bits less the base.
        EXPECT_GT(lexer.foldDepthLimit, 0);
        EXPECT_LT(lexer.foldDepthLimit, 16);
        // The caller owns the created object and must hand it back through Release.
        ILexer *object = lexer.create();
        ASSERT_NE(object, nullptr);
        object->Release();
    }
    // Lookup distinguishes case, so the lower-case spelling finds nothing, and a null name gives
    // null.
    EXPECT_EQ(FindLexer("make"), nullptr);
    EXPECT_EQ(FindLexer(nullptr), nullptr);
}

TEST(LexerDescriptor, EveryWrittenStyleHasNamesDescriptionAndLooks) {
    for (int32_t i = 0; i < lexerCount; i++) {
        const LexerDescriptor &lexer = *lexerList[i];
        SCOPED_TRACE(lexer.name);
        // Style names start with the lexer's name in lower case and a dot, so a lexer called Make
        // needs "make.". The cast matters because tolower is undefined for negative char values.
        std::string prefix = lexer.name;
        for (char &ch : prefix)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        prefix += ".";
        ASSERT_GT(lexer.styleCount, 0);
        EXPECT_LE(lexer.styleCount, 32) << "style numbers are below 32";
        ASSERT_NE(lexer.Style(0), nullptr) << "style 0 is the lexer's default";
        EXPECT_EQ(lexer.Style(0)->dark.foreground, noColour);
        EXPECT_EQ(lexer.Style(0)->light.foreground, noColour);
        // Keeps styleCount tight: unwritten rows may lie between written ones, but not at the end.
        EXPECT_TRUE(lexer.Style(lexer.styleCount - 1)) << "the last row is a written style";
        // Numbers just outside the table, on either side, must give null instead of reading past
        // it.
        EXPECT_EQ(lexer.Style(-1), nullptr);
        EXPECT_EQ(lexer.Style(lexer.styleCount), nullptr);
        std::set<std::string> names;
        std::set<std::string> classNames;
        for (int32_t number = 0; number < lexer.styleCount; number++) {
            SCOPED_TRACE(number);
            const StyleDescriptor &style = lexer.styles[number];
            // A row's index has to equal its style number, because the table is indexed by number.
            EXPECT_EQ(style.number, number);
            // An unwritten row only holds a number's place. It must carry no class name or
            // description, and skipping the rest keeps its null pointers out of the std::string
            // checks.
            if (!style.Written()) {
                EXPECT_EQ(style.className, nullptr);
                EXPECT_EQ(style.description, nullptr);
                continue;
            }
            // rfind with position 0 can match only at the start, so a result of 0 means the name
            // begins with the prefix.
            EXPECT_EQ(std::string(style.name).rfind(prefix, 0), 0u) << style.name;
            EXPECT_TRUE(names.insert(style.name).second) << "duplicate " << style.name;
            EXPECT_TRUE(IsKebabCase(style.className)) << style.className;
            EXPECT_TRUE(classNames.insert(style.className).second) << "duplicate " << style.className;
            EXPECT_NE(std::string(style.tags), "");
            EXPECT_NE(std::string(style.description), "");
            // Both themes are checked; a colour is either noColour or a 24-bit value.
            for (const StyleLook &look : {style.dark, style.light}) {
                for (int32_t colour : {look.foreground, look.background})
                    EXPECT_TRUE(colour == noColour || (colour >= 0 && colour <= 0xffffff)) << colour;
            }
        }
    }
}

}  // namespace
