// The checked-in SciTE properties say what the lexers' descriptors and fresh lexer objects
// say: file patterns, comment markers, option defaults and style colours.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SciteProperties.h"

namespace {

// Both sides are compared as whole texts, so a changed default, colour or pattern in a lexer fails
// here until the checked-in file is regenerated.
TEST(SciteProperties, CheckedInFileIsWhatTheDescriptorsSay) {
    const std::string path = std::string(TINTWORKS_SOURCE_DIR) + "/plugin/modern/scite/tintworks.properties";
    // Binary mode keeps the bytes as they are: a file checked out with CR LF line ends then
    // differs on Windows too, instead of being quietly read with plain line feeds.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), SciteProperties()) << "run scripts/update-scite-properties.sh and review the diff";
}

TEST(SciteProperties, NameTheLexersPatternsAndDefaults) {
    const std::string text = SciteProperties();
    // Each needle ends with its line feed, so the value must match to its end: "ident=2\n" is not
    // satisfied by a line ending in "ident=20".
    for (const char *line : {
             "tintworks.lexers=Make Mib\n",
             "file.patterns.tintworks.make=Makefile;makefile;GNUmakefile;*.mk;*.mak;*.make\n",
             "lexer.$(file.patterns.tintworks.mib)=Mib\n",
             "comment.block.Make=#\n",
             "comment.block.Mib=--\n",
             "lexer.makefile.unterminated.ident=2\n",
             "lexer.makefile.ident.in.variable=1\n",
             "#lexer.makefile.functions=\n",
             "lexer.mib.string.termination.helper.mode=2\n",
             "#lexer.mib.extra.keywords=\n",
             "style.Make.1=fore:#6A737D,italics\n",
             "style.Mib.13=fore:#FFFFFF,back:#D73A49,bold\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The leading line feed ties the key to the start of a line, so a longer key that ends in
    // "fold=" does not count.
    EXPECT_EQ(text.find("\nfold="), std::string::npos) << "fold is SciTE's own setting";
    EXPECT_EQ(text.find("style.Make.7="), std::string::npos) << "Make never writes 7";
}

}  // namespace
