// Where Go to definition goes in a Makefile, and what the tip over a reference says.
#include <gtest/gtest.h>

#include <cstring>

#include "Definitions.h"
#include "TipText.h"

namespace {

// An entry's kind is an index into this array: the 0, 1, 2 and 3 in SampleOutline are target,
// variable, macro and include, so a new order here changes what its entries are.
const char *const kinds[] = {"target", "variable", "macro", "include", "conditional"};

const char text[] =
    "CFLAGS  := -O2 -Wall\n"        // 0
    "LIBS    += -lm \\\n"           // 1
    "           -lz\n"              // 2
    "include config.mk\n"           // 3
    "define banner\n"               // 4
    "\t@echo $(1)\n"                // 5
    "endef\n"                       // 6
    "all: tinted\n"                 // 7
    "tinted: main.o\n"              // 8
    "\t$(CC) $(CFLAGS) -o $@ $^\n"  // 9
    "\t$(call banner,done)\n"       // 10
    "CFLAGS  += -g\n"               // 11
    "# $(LIBS) in a comment\n";     // 12

/// The outline the Make lexer gives for `text`, written out: the entries these features use.
Outline SampleOutline() {
    Outline outline;
    outline.kindNames = kinds;
    outline.kindCount = 5;
    const std::string all = text;
    // The search for the name starts at "from", which picks the right place when the name also
    // stands earlier. The name must occur from there on, as the result of find is stored
    // unchecked.
    auto add = [&](uint8_t kind, const char *name, int32_t line, size_t from) {
        OutlineEntry entry;
        entry.kind = kind;
        entry.name = name;
        entry.line = line;
        entry.position = int32_t(all.find(name, from));
        entry.length = int32_t(std::strlen(name));
        outline.entries.push_back(entry);
    };
    add(1, "CFLAGS", 0, 0);
    add(1, "LIBS", 1, 0);
    add(3, "config.mk", 3, 0);
    add(2, "banner", 4, 0);
    add(0, "all", 7, all.find("all:"));
    add(0, "tinted", 8, all.find("tinted:"));
    add(1, "CFLAGS", 11, all.find("CFLAGS  +="));
    return outline;
}

// The first match counts, so "what" may carry a few bytes after the word to single out one place.
// The offset then moves into it: "$(CFLAGS) -o" with 3 lands on the F.
int32_t PositionOf(const char *what, int32_t offset = 0) {
    return int32_t(std::string(text).find(what)) + offset;
}

TEST(MakeDefinitions, GoesToTheRuleTheVariableTheMacroOrTheIncludedFile) {
    const Outline outline = SampleOutline();
    struct Case {
        const char *at;
        int32_t offset;
        int32_t line;
        const char *file;
    };
    const Case cases[] = {
        {"tinted\n", 2, 8, ""},                     // a prerequisite: the rule of that target
        {"$(CFLAGS) -o", 3, 0, ""},                 // a reference: the first definition
        {"banner,done", 1, 4, ""},                  // a macro called
        {"config.mk", 0, 0, "/src/app/config.mk"},  // opened from the Makefile's folder
    };
    for (const Case &c : cases) {
        const DefinitionPlace place = MakeDefinitionAt(text, outline, PositionOf(c.at, c.offset), "/src/app");
        ASSERT_TRUE(place.found) << c.at << ": " << place.reason;
        EXPECT_EQ(place.line, c.line) << c.at;
        EXPECT_EQ(place.file, c.file) << c.at;
    }
}

TEST(MakeDefinitions, SaysWhyNothingIsFound) {
    const Outline outline = SampleOutline();
    struct Case {
        const char *at;
        const char *reason;
    };
    const Case cases[] = {
        {"$(CC)", "No definition of CC in this Makefile"},
        {"$@", "$@ is an automatic variable: make sets it for each rule"},
        {"main.o", "No rule or definition of main.o in this Makefile"},
        {": main", "Nothing to go to here"},
    };
    for (const Case &c : cases) {
        // Offset 1 gives the bracket of $(CC), the @ of $@, a byte inside main.o, and the blank
        // after the colon of the rule.
        const DefinitionPlace place = MakeDefinitionAt(text, outline, PositionOf(c.at, 1), "/src");
        EXPECT_FALSE(place.found) << c.at;
        EXPECT_EQ(place.reason, c.reason) << c.at;
    }
}

// One name holds a variable and the other a wildcard, so neither can be turned into a path from
// the folder alone.
TEST(MakeDefinitions, IncludedFilesThatOnlyMakeKnows) {
    const Outline outline;
    for (const char *line : {"include $(DIR)/x.mk", "-include local/*.mk"}) {
        const std::string text = line;
        // Two before the end is the m of "mk", inside the file name.
        const DefinitionPlace place = MakeDefinitionAt(text, outline, int32_t(text.size() - 2), "/src");
        EXPECT_FALSE(place.found) << line;
    }
    // The folder's own separator is used throughout, so "sub/x.mk" gets a backslash here. A name
    // that is already absolute, by drive letter or leading slash, replaces the folder.
    EXPECT_EQ(JoinPath("C:\\src", "sub/x.mk"), "C:\\src\\sub\\x.mk");
    EXPECT_EQ(JoinPath("C:\\src", "D:\\x.mk"), "D:\\x.mk");
    EXPECT_EQ(JoinPath("/src/", "/etc/x.mk"), "/etc/x.mk");
}

TEST(MakeTips, EveryDefinitionAsWrittenWithItsLine) {
    const Outline outline = SampleOutline();
    EXPECT_EQ(MakeTipAt(text, outline, PositionOf("$(CFLAGS) -o", 3)),
              "CFLAGS := -O2 -Wall  (line 1)\nCFLAGS += -g  (line 12)");
    // Continuation lines join.
    EXPECT_EQ(MakeTipAt(text, outline, PositionOf("$(LIBS)", 2)), "LIBS += -lm -lz  (line 2)");
    EXPECT_EQ(MakeTipAt(text, outline, PositionOf("$(CC)", 2)), "CC: not defined in this Makefile");
    EXPECT_EQ(MakeTipAt(text, outline, PositionOf("$@", 1)), "$@: automatic variable, the rule's target");
    EXPECT_EQ(MakeTipAt(text, outline, PositionOf("$^", 1)),
              "$^: automatic variable, every prerequisite, once each");
}

// Go to definition follows some of these words, such as config.mk, but a tip needs a reference
// with a dollar sign.
TEST(MakeTips, NoneOverPlainText) {
    const Outline outline = SampleOutline();
    for (const char *at : {"all:", "main.o", "-Wall", "banner,", "config.mk"})
        EXPECT_EQ(MakeTipAt(text, outline, PositionOf(at, 1)), "") << at;
}

TEST(MakeTips, ManyDefinitionsAreCut) {
    std::string many;
    Outline outline;
    outline.kindNames = kinds;
    outline.kindCount = 5;
    for (int i = 0; i < 9; i++) {
        OutlineEntry entry;
        entry.kind = 1;
        entry.name = "X";
        entry.line = i;
        // Taken before the line is appended, so it is the offset where this definition starts.
        entry.position = int32_t(many.size());
        outline.entries.push_back(entry);
        many += "X += " + std::to_string(i) + "\n";
    }
    many += "$(X)";
    const std::string tip = MakeTipAt(many, outline, int32_t(many.size() - 2));
    // Each tip line is 16 bytes and a line end, so 34 bytes are the first two. Of nine definitions
    // six are shown, and the last line counts the other three.
    EXPECT_EQ(tip.substr(0, 34), "X += 0  (line 1)\nX += 1  (line 2)\n");
    EXPECT_EQ(tip.substr(tip.size() - 11), "\nand 3 more");
}

TEST(DefinitionText, CollapsesBlanksJoinsContinuationsAndStops) {
    // The backslash joins lines across CR LF too, and the text stops at the first line end without
    // one, before D.
    EXPECT_EQ(DefinitionText("A  =\t b \\\r\n  c\nD = e", 0), "A = b c");
    // The limit of 5 covers "A = 0"; the dots come on top of it.
    EXPECT_EQ(DefinitionText("A = 0123456789", 0, 5), "A = 0...");
    // A start past the end gives an empty text.
    EXPECT_EQ(DefinitionText("A", 7), "");
}

}  // namespace
