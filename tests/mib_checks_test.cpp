// What the MIB checks find in small modules, and the near-misses where they must stay silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "MibChecks.h"
#include "ModuleIndex.h"
#include "checks_test_support.h"

namespace {

using checkstest::Summary;

/// A module around `body`, with the imports most modules have.
std::string Module(const std::string &body) {
    return "T-MIB DEFINITIONS ::= BEGIN\n"
           "IMPORTS MODULE-IDENTITY, OBJECT-TYPE, Integer32, enterprises FROM SNMPv2-SMI;\n" +
           body + "END\n";
}

// Exactly one line, ending in its own line feed, so adding it moves what follows down by one.
const char *const root = "tRoot OBJECT IDENTIFIER ::= { enterprises 1 }\n";

std::string Scalar(const std::string &name, const std::string &syntax, const std::string &parent) {
    return name + " OBJECT-TYPE\n  SYNTAX " + syntax +
           "\n  MAX-ACCESS read-only\n  STATUS current\n  DESCRIPTION \"x\"\n  ::= { " + parent + " }\n";
}

// The expected result is written as "line:rule", with lines counted from 1; an empty string means
// that nothing may be found.
struct MibCase {
    const char *what;
    std::string text;
    const char *found;
};

const MibCase mibCases[] = {
    // Names.
    {"a misspelt parent", Module(std::string(root) + "tA OBJECT IDENTIFIER ::= { tRot 1 }\n"),
     "4:unknown-parent"},
    {"a parent never imported", Module("tA OBJECT IDENTIFIER ::= { mib-2 1 }\n"), "3:unknown-parent"},
    {"an object's parent", Module(std::string(root) + Scalar("tA", "Integer32", "tRoo 1")),
     "9:unknown-parent"},
    {"a type never imported", Module(std::string(root) + Scalar("tA", "Counter32", "tRoot 1")),
     "5:unknown-name"},
    {"a row type", Module(std::string(root) + Scalar("tA", "SEQUENCE OF TEntry", "tRoot 1")),
     "5:unknown-name"},
    {"an index",
     Module(std::string(root) + "tE OBJECT-TYPE\n  SYNTAX TE\n  INDEX { tI }\n  ::= { tRoot 1 }\n"
                                "TE ::= SEQUENCE { tX Integer32 }\n"),
     "6:unknown-name"},
    {"a notification's objects",
     Module(std::string(root) +
            "tN NOTIFICATION-TYPE\n  OBJECTS { tA, tB }\n  STATUS current\n  ::= { tRoot 2 }\n" +
            Scalar("tA", "Integer32", "tRoot 1")),
     "5:unknown-name"},
    // Near-misses.
    {"names defined later, imported or built in",
     Module(Scalar("tA", "TE", "tRoot 1") + "TE ::= INTEGER\n" + root +
            "tB OBJECT IDENTIFIER ::= { iso 3 }\n"),
     ""},
    {"the long form of a value", Module("tA OBJECT IDENTIFIER ::= { iso org(3) dod(6) 1 }\n"), ""},
    {"built-in types",
     Module(std::string(root) + Scalar("tA", "OCTET STRING (SIZE (0..4))", "tRoot 1") +
            Scalar("tB", "INTEGER { up(1), down(2) }", "tRoot 2") + Scalar("tC", "BITS { a(0) }", "tRoot 3")),
     ""},
    {"compliance names objects of other modules",
     Module(std::string(root) + "tC MODULE-COMPLIANCE\n  STATUS current\n  DESCRIPTION \"x\"\n"
                                "  MODULE IF-MIB MANDATORY-GROUPS { ifGeneralGroup }\n"
                                "  OBJECT ifAlias SYNTAX DisplayString\n  ::= { tRoot 9 }\n"),
     ""},
    {"a comment and a string that hold names",
     Module(std::string(root) + "-- tA OBJECT IDENTIFIER ::= { nowhere 1 }\n"
                                "tB OBJECT IDENTIFIER ::= { tRoot 1 } -- ::= { nowhere 2 }\n"),
     ""},
    // Definitions.
    {"a name defined twice", Module(std::string(root) + root), "4:duplicate-definition"},
    {"a type defined twice", Module("TA ::= INTEGER\nTA ::= INTEGER\n"), "4:duplicate-definition"},
    {"the same name in two modules", Module(root) + Module(root), ""},
    // Structure.
    {"BEGIN without END", "T-MIB DEFINITIONS ::= BEGIN\ntA OBJECT IDENTIFIER ::= { iso 1 }\n",
     "1:missing-end"},
    {"IMPORTS without ';'",
     "T-MIB DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM SNMPv2-SMI\ntA OBJECT IDENTIFIER ::= { "
     "enterprises 1 }\nEND\n",
     "3:imports-unterminated"},
    {"IMPORTS at the end", "T-MIB DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM SNMPv2-SMI\n",
     "2:imports-unterminated"},
    {"a string open at the end",
     Module(std::string(root) + "tA OBJECT-IDENTITY\n  STATUS current\n  DESCRIPTION \"x\n"),
     "6:unclosed-string"},
    {"a macro body open at the end",
     "T-MIB DEFINITIONS ::= BEGIN\nM MACRO ::=\nBEGIN\n  TYPE NOTATION ::= x\n", "3:unclosed-macro"},
    {"a macro body", "T-MIB DEFINITIONS ::= BEGIN\nM MACRO ::=\nBEGIN\n  TYPE NOTATION ::= \"a\"\nEND\nEND\n",
     ""},
    {"a doubled quote inside a string",
     Module(std::string(root) + "tA OBJECT-IDENTITY\n  STATUS current\n  DESCRIPTION \"say \"\"hi\"\"\"\n"
                                "  ::= { tRoot 1 }\n"),
     ""},
};

class MibChecksTest : public testing::TestWithParam<MibCase> {};

TEST_P(MibChecksTest, FindsWhatTheCompilerRejects) {
    const MibCase &c = GetParam();
    // A folder with no modules: the imports here are all of the SMI, known without files.
    CheckContext context;
    // The context keeps a pointer to this index, so the index has to live until MibChecks returns.
    mibdb::ModuleIndex none{mibdb::MibPath()};
    context.modules = &none;
    // Compares the whole summary, so an extra finding fails as surely as a lost one.
    EXPECT_EQ(Summary(MibChecks(c.text, context)), c.found) << c.what << ":\n" << c.text;
}

// No name generator is given, so the tests are only numbered; the message above prints the case's
// description to identify it.
INSTANTIATE_TEST_SUITE_P(Cases, MibChecksTest, testing::ValuesIn(mibCases));

/// A folder of module files, removed afterwards.
class ModuleFolder {
public:
    ModuleFolder() {
        // A writable array, because mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/tintworks-mib-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~ModuleFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    void Add(const std::string &name, const std::string &text) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before any check reads it.
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
    std::string path;
};

TEST(MibChecks, ImportsAreCheckedAgainstTheModulesOnThePath) {
    ModuleFolder folder;
    folder.Add(
        "a-mib.TXT",
        "A-MIB DEFINITIONS ::= BEGIN\naObject OBJECT IDENTIFIER ::= { iso 1 }\nAType ::= INTEGER\nEND\n");
    // Found by the module name at its top, not by its file name.
    folder.Add("vendor.dat",
               "-- B\nB-MIB DEFINITIONS ::= BEGIN\nbObject OBJECT IDENTIFIER ::= { iso 2 }\nEND\n");
    // A module that cannot be read to its end says nothing of what it lacks.
    folder.Add("C-MIB.my", "C-MIB DEFINITIONS ::= BEGIN\ncObject OBJECT IDENTIFIER ::= { iso 3 }\n\"open\n");
    const std::string text =
        "T-MIB DEFINITIONS ::= BEGIN\n"
        "IMPORTS aObject, AType, aMissing FROM A-MIB\n"
        "  bObject, bMissing FROM B-MIB\n"
        "  cObject, cMissing FROM C-MIB\n"
        "  dObject FROM D-MIB;\n"
        "END\n";
    CheckContext context;
    // This test gives a search path instead of a ready index, so the modules have to be found in
    // the folder.
    context.mibPath = {folder.path};
    const std::vector<Finding> findings = MibChecks(text, context);
    EXPECT_EQ(Summary(findings), "2:unknown-import 3:unknown-import 5:module-not-found");
    // Guards the indexing below: with fewer findings the test stops here.
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].message,
              "module A-MIB does not define 'aMissing': correct the name or the module it is "
              "imported from");
    // The module that was not found is only a warning, and its message must name the folder
    // searched.
    EXPECT_EQ(findings[2].severity, Severity::Warning);
    EXPECT_NE(findings[2].message.find("searched " + folder.path), std::string::npos) << findings[2].message;
}

TEST(MibChecks, PlacesEachFindingOnTheName) {
    const std::string text = Module(std::string(root) + "tA OBJECT IDENTIFIER ::= { tRot 1 }\n");
    mibdb::ModuleIndex none{mibdb::MibPath()};
    CheckContext context;
    context.modules = &none;
    const std::vector<Finding> findings = MibChecks(text, context);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(text.substr(findings[0].position, findings[0].length), "tRot");
    // Columns count from 0: "tA OBJECT IDENTIFIER ::= { " is 27 characters long.
    EXPECT_EQ(findings[0].column, 27);
    EXPECT_EQ(
        findings[0].message,
        "the parent 'tRot' is neither defined in this module nor imported: correct the name or import it");
}

TEST(MibChecks, NamesTheLineOfTheFirstDefinitionInEveryLineEnd) {
    mibdb::ModuleIndex none{mibdb::MibPath()};
    CheckContext context;
    context.modules = &none;
    for (const char *end : {"\n", "\r\n", "\r"}) {
        std::string text = Module(std::string(root) + root);
        // Moves on by the length of the replacement. Otherwise the line feed inside a new "\r\n"
        // would be found again and the loop would never end.
        for (size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + std::string(end).size()))
            text.replace(at, 1, end);
        const std::vector<Finding> findings = MibChecks(text, context);
        ASSERT_EQ(findings.size(), 1u) << Summary(findings);
        EXPECT_EQ(findings[0].line + 1, 4);
        EXPECT_NE(findings[0].message.find("already defined at line 3:"), std::string::npos)
            << findings[0].message;
    }
}

TEST(MibChecks, SurvivesAnyBytes) {
    std::string text = Module(root);
    // 7919 is odd, so the low byte runs through all 256 values before it repeats, 16 times in 4096
    // bytes.
    for (int i = 0; i < 4096; i++)
        text.push_back(char((i * 7919) % 256));
    mibdb::ModuleIndex none{mibdb::MibPath()};
    CheckContext context;
    context.modules = &none;
    // Cuts the text every 97 bytes, starting with an empty one, so that it ends inside many
    // different constructs. The findings are ignored: the test only needs each call to return.
    for (size_t cut = 0; cut < text.size(); cut += 97)
        MibChecks(text.substr(0, cut), context);
    MibChecks("\"", context);
    MibChecks("A DEFINITIONS ::= BEGIN IMPORTS", context);
}

}  // namespace
