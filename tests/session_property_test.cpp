// Random editing sessions, from fixed seeds, through the pass invariants: every call
// stays in bounds and the incremental result equals a fresh lex of the final text.
#include <gtest/gtest.h>

#include <random>

#include "SessionScript.h"

namespace {

/// Text built from the fragments and from samples of a language's own lines.
std::string RandomText(std::mt19937 &random, const std::vector<std::string> &lines, size_t pieces) {
    const std::vector<std::string> &fragments = ScriptFragments();
    std::string text;
    for (size_t i = 0; i < pieces; i++) {
        const uint32_t choice = random() % 4;
        if (choice == 0)
            text += fragments[random() % fragments.size()];
        else if (choice == 1)
            text += char(random() % 256);
        else
            text += lines[random() % lines.size()];
    }
    return text;
}

SessionScript RandomScript(std::mt19937 &random, ILexer *lexer, const std::vector<std::string> &lines) {
    // Arbitrary header bytes decode to options and steps; the text is kept plausible.
    std::string header;
    for (int i = 0; i < 96; i++)
        header += char(random() % 256);
    header[0] = char(random() % 3);  // usually few options, so most sessions use the defaults
    SessionScript script =
        DecodeScript(reinterpret_cast<const uint8_t *>(header.data()), header.size(), lexer->PropertyNames());
    script.text = RandomText(random, lines, 10 + random() % 120);
    return script;
}

const std::vector<std::string> makeLines = {
    "all: main.o util.o\n",
    "\t$(CC) -o $@ $^\n",
    "CFLAGS := -O2 $(EXTRA)\n",
    "# comment \\\n",
    "ifeq ($(OS),Windows_NT)\n",
    "else\n",
    "endif\n",
    "include common.mk\n",
    "vpath %.c src\n",
    "%.o: %.c\n",
    "objs = $(patsubst %.c,%.o,$(wildcard *.c))\n",
    "!IF \"$(CFG)\" == \"\"\n",
    "!ENDIF\n",
    "export PATH\n",
    "define RULE\n",
    "endef\n",
    "x = a \\\n  b\n",
    "$(objs): %.o: %.c\n",
    "a: b ; echo $$x\n",
    "${V ${W}}\n",
    "\n",
    "\r\n",
};

const std::vector<std::string> mibLines = {
    "TEST-MIB DEFINITIONS ::= BEGIN\n",
    "IMPORTS\n",
    "  MODULE-IDENTITY, OBJECT-TYPE FROM SNMPv2-SMI;\n",
    "testMib MODULE-IDENTITY\n",
    "  LAST-UPDATED \"200001010000Z\"\n",
    "  DESCRIPTION \"A test\n",
    "  module\"\n",
    "  ::= { enterprises 9999 }\n",
    "testTable OBJECT-TYPE\n",
    "  SYNTAX SEQUENCE OF TestEntry\n",
    "  MAX-ACCESS not-accessible\n",
    "  STATUS current\n",
    "TestEntry ::= SEQUENCE { testIndex Integer32, testName DisplayString }\n",
    "  SYNTAX INTEGER { up(1), down(2) }\n",
    "-- a comment\n",
    "  DEFVAL { 'FF00'H }\n",
    "Name ::= TEXTUAL-CONVENTION\n",
    "  SYNTAX OCTET STRING (SIZE (0..255))\n",
    "END\n",
    "\n",
    "\r\n",
};

struct PropertyCase {
    const LexerRules *rules;
    const std::vector<std::string> *lines;
};

class SessionPropertyTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(SessionPropertyTest, RandomSessionsKeepTheInvariants) {
    const LexerRules &rules = *GetParam().rules;
    ILexer *names = rules.create();
    ASSERT_NE(names, nullptr);
    for (uint32_t seed = 1; seed <= 300; seed++) {
        std::mt19937 random(seed);
        const SessionScript script = RandomScript(random, names, *GetParam().lines);
        const std::string fault = PlayScript(rules, script);
        ASSERT_EQ(fault, "") << "seed " << seed;
    }
    names->Release();
}

TEST_P(SessionPropertyTest, StylingIsRepeatable) {
    const LexerRules &rules = *GetParam().rules;
    for (uint32_t seed = 1; seed <= 50; seed++) {
        std::mt19937 random(seed);
        const std::string text = RandomText(random, *GetParam().lines, 200);
        ASSERT_EQ(CheckRepeatable(rules, {}, text), "") << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Lexers, SessionPropertyTest,
                         ::testing::Values(PropertyCase{&makeRules, &makeLines},
                                           PropertyCase{&mibRules, &mibLines}),
                         [](const auto &info) { return std::string(info.param.rules->name); });

// Deleting the last line leaves the styled position at the document's end, so the editor
// asks for nothing, yet the blank line before it loses the fold header that the recipe line
// gave it; the session's closing restyle must cover that line.
TEST(SessionScriptTest, AnEditAtTheEndIsRestyledFromTheLineBefore) {
    SessionScript script;
    script.text = "CTS) prog \\   \n\tcore\n";
    script.steps = {{ScriptStep::Insert, 13, 0, {}, "\r\n"},
                    {ScriptStep::PageThrough, 0, 609, {}, {}},
                    {ScriptStep::Delete, 19, 50, {}, {}},
                    {ScriptStep::Delete, 17, 32, {}, {}}};
    EXPECT_EQ(PlayScript(makeRules, script), "");
}

// The editor asks for no pass over an empty document, so the level of its one line is
// whatever a direct call or the text before a deletion left there.
TEST(SessionScriptTest, AnEmptyDocumentKeepsWhateverLevelItHad) {
    SessionScript direct;
    direct.steps = {{ScriptStep::RawCall, 10, 0, {}, {}}};
    SessionScript emptied;
    emptied.text = "\n";
    emptied.steps = {{ScriptStep::StyleAll, 0, 0, {}, {}}, {ScriptStep::Delete, 0, 1, {}, {}}};
    for (const LexerRules *rules : {&makeRules, &mibRules}) {
        EXPECT_EQ(PlayScript(*rules, direct), "") << rules->name;
        EXPECT_EQ(PlayScript(*rules, emptied), "") << rules->name;
    }
}

}  // namespace
