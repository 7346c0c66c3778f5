// What stands at a position of a Makefile line, for Go to definition and the tips.
#include <gtest/gtest.h>

#include "MakeReferences.h"

namespace {

// The expected name is also the exact text between the reference's start and end, so it has no
// dollar sign or brackets of the reference.
struct Case {
    const char *line;
    const char *at;  // the text the position is at: its first byte
    MakeReference::Kind kind;
    const char *name;
};

// In nested references the innermost one at the position counts, and a function name such as
// patsubst is read as a variable. $X takes a single letter, while $$ is an escaped dollar, so HOME
// after it is a plain word. "includes" only begins like the directive, so its line holds ordinary
// words.
const Case cases[] = {
    {"OBJECTS := $(patsubst %.c,%.o,$(SOURCES))", "SOURCES", MakeReference::Variable, "SOURCES"},
    {"OBJECTS := $(patsubst %.c,%.o,$(SOURCES))", "OURCES", MakeReference::Variable, "SOURCES"},
    {"OBJECTS := $(patsubst %.c,%.o,$(SOURCES))", "$(SOURCES", MakeReference::Variable, "SOURCES"},
    {"OBJECTS := $(patsubst %.c,%.o,$(SOURCES))", "patsubst", MakeReference::Variable, "patsubst"},
    {"OBJECTS := $(patsubst %.c,%.o,$(SOURCES))", "OBJECTS", MakeReference::Word, "OBJECTS"},
    {"\t$(CC) ${CFLAGS} -c $< -o $@", "FLAGS", MakeReference::Variable, "CFLAGS"},
    {"\t$(CC) ${CFLAGS} -c $< -o $@", "$<", MakeReference::Automatic, "<"},
    {"\t$(CC) ${CFLAGS} -c $< -o $@", "@", MakeReference::Automatic, "@"},
    {"\tcp $(@D)/x $(<F)", "D)", MakeReference::Automatic, "@D"},
    {"\techo $X and $$HOME", "X", MakeReference::Variable, "X"},
    {"\techo $X and $$HOME", "HOME", MakeReference::Word, "HOME"},
    {"X = $($(PKG)_DIR)", "PKG", MakeReference::Variable, "PKG"},
    {"all: tinted lib/x.a", "tinted", MakeReference::Word, "tinted"},
    {"all: tinted lib/x.a", "x.a", MakeReference::Word, "lib/x.a"},
    {"all: tinted lib/x.a", ": ", MakeReference::None, ""},
    {"\t$(call banner,clean)", "banner", MakeReference::Word, "banner"},
    {"include config.mk rules.mk", "rules", MakeReference::Included, "rules.mk"},
    {"-include local.mk", "local", MakeReference::Included, "local.mk"},
    {"sinclude a.mk", "a.mk", MakeReference::Included, "a.mk"},
    {"!include <win.mak>", "win", MakeReference::Included, "<win.mak>"},
    {"includes = a b", "a b", MakeReference::Word, "a"},
    // An open reference at the line's end is still a reference.
    {"OPEN = $(SOURCES", "SOURCES", MakeReference::Variable, "SOURCES"},
    // The next line is not part of this one's reference.
    {"A = $(B\nC", "C", MakeReference::Word, "C"},
};

TEST(MakeReferences, WhatStandsAtAPosition) {
    for (const Case &c : cases) {
        const std::string line = c.line;
        // The last match is used, so "at" must single out its place from the right. "OURCES" lands
        // one byte into SOURCES, and must still give the whole name.
        const size_t at = line.rfind(c.at);
        // Catches a row whose "at" is not in its line, before npos is used as a position.
        ASSERT_NE(at, std::string::npos) << c.line;
        const MakeReference reference = MakeReferenceAt(line, int32_t(at));
        EXPECT_EQ(reference.kind, c.kind) << c.line << " at " << c.at;
        EXPECT_EQ(reference.name, c.name) << c.line << " at " << c.at;
        // The end is exclusive. At the dollar of "$(SOURCES" the range still covers the name
        // alone. With None there is no range to compare.
        if (reference.kind != MakeReference::None) {
            EXPECT_EQ(line.substr(size_t(reference.start), size_t(reference.end - reference.start)), c.name);
        }
    }
}

TEST(MakeReferences, PositionsOutsideTheTextAreNothing) {
    // The text has 3 bytes, so 3 is the position just past its end.
    for (int32_t position : {-1, 3, 100})
        EXPECT_EQ(MakeReferenceAt("a:b", position).kind, MakeReference::None) << position;
    EXPECT_EQ(MakeReferenceAt("", 0).kind, MakeReference::None);
    // A dollar or an open bracket with no name after it is nothing, unlike the open "$(SOURCES" in
    // the table, which has a name.
    EXPECT_EQ(MakeReferenceAt("$", 0).kind, MakeReference::None);
    EXPECT_EQ(MakeReferenceAt("$(", 0).kind, MakeReference::None);
}

}  // namespace
