// What the panel, the tips and Go to definition say about a MIB module, through the modules
// it imports from a folder on the MIB path.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "MibKnowledge.h"

namespace {

namespace fs = std::filesystem;

const char base[] =
    "TINT-BASE-MIB DEFINITIONS ::= BEGIN\n"
    "IMPORTS enterprises, OBJECT-TYPE, Integer32 FROM SNMPv2-SMI;\n"
    "tintBase OBJECT IDENTIFIER ::= { enterprises 99999 }\n"
    "tintLevel OBJECT-TYPE\n"
    "    SYNTAX      Integer32 (0..9)\n"
    "    MAX-ACCESS  read-only\n"
    "    STATUS      current\n"
    "    DESCRIPTION \"How bright it is.\n"
    "                 Second line.\"\n"
    "    ::= { tintBase 1 }\n"
    "END\n";

const char user[] =
    "TINT-USER-MIB DEFINITIONS ::= BEGIN\n"                 // 0
    "IMPORTS tintBase, tintLevel FROM TINT-BASE-MIB\n"      // 1
    "        ifIndex FROM IF-MIB\n"                         // 2
    "        OBJECT-TYPE FROM SNMPv2-SMI;\n"                // 3
    "-- tintUser in a comment\n"                            // 4
    "tintUser OBJECT IDENTIFIER ::= { tintBase 2 }\n"       // 5
    "tintColour OBJECT-TYPE\n"                              // 6
    "    SYNTAX      INTEGER { red(1), green(2) }\n"        // 7
    "    MAX-ACCESS  read-write\n"                          // 8
    "    STATUS      current\n"                             // 9
    "    DESCRIPTION \"The colour.\"\n"                     // 10
    "    ::= { tintUser 1 }\n"                              // 11
    "tintOrphan OBJECT IDENTIFIER ::= { tintNowhere 3 }\n"  // 12
    "tintIndexed OBJECT IDENTIFIER ::= { ifIndex 1 }\n"     // 13
    "END\n";

// SetUp builds a folder with one module, an index over that folder and a resolver over the index;
// the tests then ask about the edited text through the record and the resolver.
class MibKnowledgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("tintworks-mib-knowledge-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the module is complete on
        // disk before the index gets the path.
        std::ofstream(folder / "TINT-BASE-MIB.txt") << base;
        mibdb::MibPath path;
        path.Add(folder);
        index = std::make_unique<mibdb::ModuleIndex>(path);
        resolver = std::make_unique<mibdb::OidResolver>(*index);
        record = mib::ReadMibRecord(user);
    }
    // Runs after a failed ASSERT as well, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(folder); }

    // The first match counts, so the words after a name choose the place: "tintUser 1" is the
    // parent inside the braces, not the comment or the definition. The default offset of 1 lands
    // inside the word.
    int32_t At(const char *what, int32_t offset = 1) const {
        return int32_t(std::string(user).find(what)) + offset;
    }

    fs::path folder;
    // Declared before the resolver, which is built on it, so that it is destroyed after the
    // resolver.
    std::unique_ptr<mibdb::ModuleIndex> index;
    std::unique_ptr<mibdb::OidResolver> resolver;
    mib::MibRecord record;
};

TEST_F(MibKnowledgeTest, TheTreeNestsByParentWithArcsAndNumbers) {
    std::string drawn;
    // Two blanks for each depth make the nesting part of the compared text. tintUser is at the top
    // of the tree because its parent is imported; tintColour sits below it and adds its arc 1 to
    // the number. The last two have parents that cannot be resolved, so they stay at the top with
    // a question mark for the number.
    for (const OutlineRow &row : MibOutlineRows(record, *resolver))
        drawn += std::string(size_t(row.depth) * 2, ' ') + row.label + "\n";
    EXPECT_EQ(drawn,
              "TINT-USER-MIB\n"
              "  Imports\n"
              "    TINT-BASE-MIB\n      tintBase\n      tintLevel\n"
              "    IF-MIB\n      ifIndex\n"
              "    SNMPv2-SMI\n      OBJECT-TYPE\n"
              "  OID tree\n"
              "    tintUser(2)  1.3.6.1.4.1.99999.2\n"
              "      tintColour(1)  1.3.6.1.4.1.99999.2.1\n"
              "    tintOrphan(3)  ?\n"
              "    tintIndexed(1)  ?\n");
}

TEST_F(MibKnowledgeTest, TipsSayTheOidKindClausesAndDescription) {
    // The first line has the name and number, the second the kind and its clauses, the third the
    // description. An imported name also shows its module in brackets after the number.
    EXPECT_EQ(MibTipAt(user, record, *resolver, At("tintColour OBJECT")),
              "tintColour  1.3.6.1.4.1.99999.2.1\n"
              "OBJECT-TYPE  SYNTAX INTEGER { red(1), green(2) }  MAX-ACCESS read-write  STATUS current\n"
              "The colour.");
    // Imported: from the other module's file, its description's first line.
    EXPECT_EQ(MibTipAt(user, record, *resolver, At("tintLevel FROM")),
              "tintLevel  1.3.6.1.4.1.99999.1  (TINT-BASE-MIB)\n"
              "OBJECT-TYPE  SYNTAX Integer32 (0..9)  MAX-ACCESS read-only  STATUS current\n"
              "How bright it is.");
    // The first 31 bytes end just after the opening bracket and the T of the module name, enough
    // to show that the number and the origin are there.
    EXPECT_EQ(MibTipAt(user, record, *resolver, At("tintBase 2")).substr(0, 31),
              "tintBase  1.3.6.1.4.1.99999  (T");
}

TEST_F(MibKnowledgeTest, UnresolvedTipsSayWhy) {
    const std::string orphan = MibTipAt(user, record, *resolver, At("tintOrphan"));
    // The name is defined here, so the reason is its missing parent. Only the first line is
    // compared, as more may follow it.
    EXPECT_EQ(orphan.substr(0, orphan.find('\n')), "tintOrphan  (parent tintNowhere not found)");
    const std::string imported = MibTipAt(user, record, *resolver, At("ifIndex FROM"));
    // Here the name itself comes from the missing module, so the reason is the module and the
    // whole tip is that one line.
    EXPECT_EQ(imported, "ifIndex  (module IF-MIB not found on the path)");
}

// tintNowhere gets an empty tip here, although Go to definition gives a reason for the same word.
TEST_F(MibKnowledgeTest, NoTipOverKeywordsTypesOrUnknownWords) {
    for (const char *at : {"OBJECT IDENTIFIER ::= { tintBase 2", "SYNTAX", "INTEGER {", "red(1)", "current\n",
                           "DEFINITIONS", "tintNowhere"})
        EXPECT_EQ(MibTipAt(user, record, *resolver, At(at)), "") << at;
}

TEST_F(MibKnowledgeTest, DefinitionsHereAndInTheImportedModulesFile) {
    DefinitionPlace place = MibDefinitionAt(user, record, *resolver, At("tintUser 1"));
    ASSERT_TRUE(place.found) << place.reason;
    // An empty file means the definition is in the text that was passed in.
    EXPECT_EQ(place.file, "");
    EXPECT_EQ(place.line, 5);
    EXPECT_EQ(place.position, int32_t(std::string(user).find("tintUser OBJECT")));

    place = MibDefinitionAt(user, record, *resolver, At("tintLevel FROM"));
    ASSERT_TRUE(place.found) << place.reason;
    // The path is UTF-8 text, hence u8path. The folder differs from run to run, so the file name
    // alone is compared.
    EXPECT_EQ(fs::path(fs::u8path(place.file)).filename(), "TINT-BASE-MIB.txt");
    EXPECT_EQ(place.line, 3);
    // The position counts in the other module's text, not in the one being edited.
    EXPECT_EQ(place.position, int32_t(std::string(base).find("tintLevel OBJECT")));

    struct Case {
        const char *at;
        const char *reason;
    };
    // In the last case offset 1 steps over the line end to the first blank of the indent, where no
    // word stands.
    const Case cases[] = {
        {"ifIndex FROM", "module IF-MIB not found on the path"},
        {"tintNowhere", "tintNowhere is neither defined nor imported in this module"},
        {"\n        ifIndex", "Nothing to go to here"},
    };
    for (const Case &c : cases) {
        place = MibDefinitionAt(user, record, *resolver, At(c.at));
        EXPECT_FALSE(place.found) << c.at;
        EXPECT_EQ(place.reason, c.reason) << c.at;
    }
}

}  // namespace
