// What a Makefile defines, as its outline reads it off the Make lexer's styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryDocument.h"
#include "make/MakeKinds.h"
#include "make/MakeOutline.h"
#include "make_test_support.h"

using namespace make;

namespace {

/// One entry as a line: "> " per enclosing entry, the kind, the name, the operation and
/// the detail between bars, the 1-based line after "@", and the flags.
std::string Describe(const Outline &outline, const OutlineEntry &entry) {
    std::string text;
    for (int32_t scope = entry.scope; scope >= 0; scope = outline.entries[size_t(scope)].scope)
        text += "> ";
    text += std::string(outline.KindName(entry)) + " " + entry.name;
    if (!entry.operation.empty() || !entry.detail.empty())
        text += " |" + entry.operation + "|" + entry.detail + "|";
    text += " @" + std::to_string(entry.line + 1);
    for (int32_t i = 0; i < outline.flagNameCount; i++) {
        if (entry.flags & outline.flagNames[i].bit)
            text += std::string(" ") + outline.flagNames[i].name;
    }
    return text;
}

std::vector<std::string> Described(const Outline &outline) {
    std::vector<std::string> lines;
    for (const OutlineEntry &entry : outline.entries)
        lines.push_back(Describe(outline, entry));
    return lines;
}

std::vector<std::string> DescribedOutline(const std::string &text) {
    return Described(OutlineOf(text));
}

struct Case {
    const char *text;
    std::vector<std::string> entries;
};

// Each line of a Makefile and what it defines.
const Case cases[] = {
    // Assignments, each operator, the modifiers before them.
    {"CC = gcc\n", {"variable CC |=|gcc| @1"}},
    {"CC=gcc", {"variable CC |=|gcc| @1"}},
    {"CFLAGS := -O2 -Wall\n", {"variable CFLAGS |:=|-O2 -Wall| @1"}},
    {"A ::= b\n", {"variable A |::=|b| @1"}},
    {"A::=b\n", {"variable A |::=|b| @1"}},
    {"A :::= b\n", {"variable A |:::=|b| @1"}},
    {"A ?= b\n", {"variable A |?=|b| @1"}},
    {"A += b\n", {"variable A |+=|b| @1"}},
    {"A != echo x\n", {"variable A |!=|echo x| @1"}},
    {"A!=echo x\n", {"variable A |!=|echo x| @1"}},
    {"override A += b\n", {"variable A |+=|b| @1 override"}},
    {"export A = b\n", {"variable A |=|b| @1 export"}},
    {"override export A := b\n", {"variable A |:=|b| @1 override export"}},
    {"private A = b\n", {"variable A |=|b| @1 private"}},
    {"export A\n", {"variable A @1 export"}},
    {"export A B # c\n", {"variable A @1 export", "variable B @1 export"}},
    {"unexport A\n", {"variable A @1 unexport"}},
    {"export\nundefine A\nvpath %.c src\noverride A\n", {}},
    // Names that hold references stay as written; values too, continuations joined.
    {"$(PKG)_DIR = $(BUILD)/$(PKG)\n", {"variable $(PKG)_DIR |=|$(BUILD)/$(PKG)| @1"}},
    {"$(call up,$(x))_NAME := y\n", {"variable $(call up,$(x))_NAME |:=|y| @1"}},
    {"A = one \\\n   two\\\n\tthree\n", {"variable A |=|one two three| @1"}},
    {"A = b # note\n", {"variable A |=|b| @1"}},
    // A backslash after a lone "$" still continues the line, as make reads it.
    {"A = x $\\\nB = 2\n", {"variable A |=|x $ B = 2| @1"}},
    {"A =\n", {"variable A |=|| @1"}},
    {"  A = b\n", {"variable A |=|b| @1"}},
    // Rules: every target, the prerequisites as text, double colons, patterns, recipes.
    {"all: a b\n", {"target all |:|a b| @1"}},
    {"all:\n", {"target all |:|| @1"}},
    {"a b c: d\n", {"target a |:|d| @1", "target b |:|d| @1", "target c |:|d| @1"}},
    {"a:: b\n", {"target a |::|b| @1 double-colon"}},
    {"%.o: %.c\n\tcc -c $<\n", {"target %.o |:|%.c| @1 pattern recipe"}},
    {"a: b ; echo\n", {"target a |:|b| @1 recipe"}},
    {"objs: %.o: %.c\n", {"target objs |:|%.o: %.c| @1 static-pattern"}},
    {"$(OBJS): $(HDRS)\n", {"target $(OBJS) |:|$(HDRS)| @1"}},
    {"$(call dir,x) y: z\n", {"target $(call dir,x) |:|z| @1", "target y |:|z| @1"}},
    {"a \\\n b: c \\\n d\n", {"target a |:|c d| @1", "target b |:|c d| @2"}},
    {"x \\\nA = 1", {"variable A |=|1| @2"}},
    {".PHONY: all clean\n", {"target .PHONY |:|all clean| @1"}},
    {"a: b # c\n", {"target a |:|b| @1"}},
    // A recipe joins the rule above it across comments, blank lines and conditionals only.
    {"a:\n\n# c\nifdef X\n\techo\nendif\n", {"target a |:|| @1 recipe", "conditional ifdef ||X| @4"}},
    // Without a rule above, make reads a tab-led line as any other line.
    {"a:\nX = 1\n\tY = 2\n", {"target a |:|| @1", "variable X |=|1| @2", "variable Y |=|2| @3"}},
    {"ifdef X\n\tA += b \\\n\t  c\nendif\n", {"conditional ifdef ||X| @1", "> variable A |+=|b c| @2"}},
    {"a:\n\techo\n\tY = 2\n", {"target a |:|| @1 recipe"}},
    // Target-specific variables sit under their targets.
    {"t: CFLAGS += -g\n",
     {"target t |:|| @1 target-specific", "> variable CFLAGS |+=|-g| @1 target-specific"}},
    {"a b: X := 1\n",
     {"target a |:|| @1 target-specific", "> variable X |:=|1| @1 target-specific",
      "target b |:|| @1 target-specific", "> variable X |:=|1| @1 target-specific"}},
    {"t: override private X = a;b\n",
     {"target t |:|| @1 target-specific", "> variable X |=|a;b| @1 override private target-specific"}},
    {"%.o: CFLAGS = -O\n",
     {"target %.o |:|| @1 target-specific pattern", "> variable CFLAGS |=|-O| @1 target-specific"}},
    {"a: $(x:.c=.o)\n", {"target a |:|$(x:.c=.o)| @1"}},
    // Macros: the name, the operator if any, the body; nested defines and what the body holds
    // are the body's.
    {"define RULE\n$(1): $(2)\n\tcc\nA = 1\nendef\nB = 2\n",
     {"macro RULE ||$(1): $(2)\n\tcc\nA = 1| @1", "variable B |=|2| @6"}},
    {"define A :=\nx\nendef\n", {"macro A |:=|x| @1"}},
    {"override define A\nendef\n", {"macro A @1 override"}},
    {"define A\ndefine B\nendef\nX = 1\nendef\nY = 2\n",
     {"macro A ||define B\nendef\nX = 1| @1", "variable Y |=|2| @6"}},
    {"define A\nX = 1\n", {"macro A ||X = 1| @1"}},
    // Includes: one entry per file name.
    {"include a.mk b.mk\n", {"include a.mk @1", "include b.mk @1"}},
    {"-include $(wildcard *.d) x.mk # deps\n",
     {"include $(wildcard *.d) @1 optional", "include x.mk @1 optional"}},
    {"sinclude x.mk\n", {"include x.mk @1 optional"}},
    {"include \\\n  a.mk\n", {"include a.mk @2"}},
    {"!include <win32.mak>\n", {"include <win32.mak> @1 nmake"}},
    // Conditionals nest what they hold; else opens a sibling branch.
    {"ifeq ($(OS),Windows_NT)\nEXE = .exe\nelse ifdef CROSS\nEXE = .elf\nelse\nEXE =\nendif\nA = 1\n",
     {"conditional ifeq ||($(OS),Windows_NT)| @1", "> variable EXE |=|.exe| @2",
      "conditional else ||ifdef CROSS| @3", "> variable EXE |=|.elf| @4", "conditional else @5",
      "> variable EXE |=|| @6", "variable A |=|1| @8"}},
    {"ifndef V\nifneq (,$(X))\nQ = @\nendif\nendif\n",
     {"conditional ifndef ||V| @1", "> conditional ifneq ||(,$(X))| @2", "> > variable Q |=|@| @3"}},
    {"endif\nelse\nA = 1\n", {"variable A |=|1| @3"}},
    {"ifdef A\nelse \\\n  ifeq (a,b)\nendif\n",
     {"conditional ifdef ||A| @1", "conditional else ||ifeq (a,b)| @2"}},
    {"ifdef A\nB = 1\n", {"conditional ifdef ||A| @1", "> variable B |=|1| @2"}},
    {"!IF \"$(CFG)\" == \"\"\nCFG = release\n!ELSE\nCFG = debug\n!ENDIF\n",
     {"conditional !IF ||\"$(CFG)\" == \"\"| @1 nmake", "> variable CFG |=|release| @2",
      "conditional !ELSE @3 nmake", "> variable CFG |=|debug| @4"}},
    // What defines nothing.
    {"a:\n# A = 1\n\techo A = 1\n$(eval $(call RULE,x))\n\n", {"target a |:|| @1 recipe"}},
    {"", {}},
};

TEST(MakeOutline, LinesDefineWhatTheLexerStylesAsDefinitions) {
    for (const Case &c : cases)
        EXPECT_EQ(DescribedOutline(c.text), c.entries) << c.text;
}

TEST(MakeOutline, LineEndsOfEveryKindCountLines) {
    for (const char *eol : {"\n", "\r\n", "\r"}) {
        const std::string text = std::string("A = 1") + eol + "B = 2 \\" + eol + " 3" + eol + "c: d" + eol;
        EXPECT_EQ(
            DescribedOutline(text),
            (std::vector<std::string>{"variable A |=|1| @1", "variable B |=|2 3| @2", "target c |:|d| @4"}))
            << int(eol[0]) << int(eol[1]);
    }
}

TEST(MakeOutline, PositionsAndLengthsPointAtTheNames) {
    const std::string text = "# x\nCFLAGS := -O2\nall: a\ninclude  b.mk\n";
    const Outline outline = OutlineOf(text);
    ASSERT_EQ(outline.entries.size(), 3u);
    for (const OutlineEntry &entry : outline.entries)
        EXPECT_EQ(text.substr(size_t(entry.position), size_t(entry.length)), entry.name);
    EXPECT_EQ(outline.entries[0].position, 4);
    EXPECT_EQ(outline.entries[2].position, int32_t(text.find("b.mk")));
}

TEST(MakeOutline, ALineOfVeryManyTargetsHoldsItsPrerequisitesWithinABound) {
    // Each of 4000 targets carrying 2000 bytes would be 8 MB for a 30 kB line.
    std::string text;
    for (int i = 0; i < 4000; i++)
        text += "t" + std::to_string(i) + " ";
    const std::string prerequisites = std::string(1999, 'p') + "q";
    text += ": " + prerequisites + "\n";
    const Outline outline = OutlineOf(text);
    ASSERT_EQ(outline.entries.size(), 4000u);
    EXPECT_EQ(outline.entries[0].detail, prerequisites);
    size_t held = 0;
    for (const OutlineEntry &entry : outline.entries)
        held += entry.detail.size();
    EXPECT_LE(held, size_t(1 << 20) + 4000 * 100);
    EXPECT_EQ(outline.entries.back().detail, std::string(64, 'p') + " ...");
}

TEST(MakeOutline, StylesFromAnyReferenceOptionsGiveTheSameOutline) {
    // An editor's styles come with the user's options; the outline must not depend on them.
    const std::string text =
        "$(PKG)_DIR := $(X)\n$(OBJS): $(A) $(B\n\t$(CC) $@\nexport $(V) = 1\nx: $(Y) = 2\n"
        "include $(Z).mk\n";
    const std::vector<std::string> expected = DescribedOutline(text);
    const maketest::Options settings[] = {
        {},
        {{"lexer.makefile.unterminated.ident", "1"}, {"lexer.makefile.ident.in.target", "1"}},
        {{"lexer.makefile.ident.in.pre.requisite", "1"},
         {"lexer.makefile.ident.in.recipe", "1"},
         {"lexer.makefile.var.in.ident", "1"}},
    };
    for (const maketest::Options &options : settings) {
        MemoryDocument document(text);
        MakeLexer *lexer = maketest::NewLexer(options);
        lexer->Lex(0, document.Length(), 0, &document);
        lexer->Release();
        EXPECT_EQ(Described(OutlineFromStyles(text, document.Styles().data())), expected);
    }
}

TEST(MakeOutline, LinesAcrossTheStyleBuffersPiecesAreReadWhole) {
    // The lexer hands its styles over in pieces of a few kilobytes, which cut lines anywhere.
    std::string text;
    for (int i = 0; i < 400; i++)
        text += "V" + std::to_string(i) + " = " + std::string(size_t(i % 37), 'x') + "\nt" +
                std::to_string(i) + ": p\n\techo\n";
    const Outline outline = OutlineOf(text);
    ASSERT_EQ(outline.entries.size(), 800u);
    for (int i = 0; i < 400; i++) {
        EXPECT_EQ(outline.entries[size_t(2 * i)].name, "V" + std::to_string(i));
        EXPECT_EQ(outline.entries[size_t(2 * i)].line, 3 * i);
        EXPECT_EQ(outline.entries[size_t(2 * i + 1)].flags, OutlineRecipe);
    }
}

}  // namespace
