// OID resolution through the module path and index: the forms of OID values, imports found
// by file name and by header, the SMI base, and every reason an OID stays unknown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "MibPath.h"
#include "ModuleIndex.h"
#include "OidResolver.h"
#include "mib/MibRecord.h"

namespace {

namespace fs = std::filesystem;
using mibdb::MibPath;
using mibdb::ModuleIndex;
using mibdb::OidProblem;
using mibdb::OidResolver;
using mibdb::OidResult;

/// A fresh folder for one test's module files, removed afterwards.
class TempFolder {
public:
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal. The name it makes is unique, which lets tests run side by
    // side without seeing each other's modules.
    TempFolder() {
        char pattern[] = "/tmp/tintworks-oids-XXXXXX";
        path = mkdtemp(pattern);
    }
    // The overload with an error code reports a failed removal instead of throwing, since an
    // exception leaving a destructor would end the whole test program.
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    // Adding a name a second time replaces the old text, which the test of changed files relies
    // on.
    fs::path Add(const std::string &name, const std::string &text) const {
        const fs::path file = path / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    fs::path path;
};

/// The OID of every definition of the text's first module, "1.3.6" or "! reason", by name.
std::map<std::string, std::string> Resolve(OidResolver &resolver, const std::string &text) {
    // Only the first module is resolved, and a text without any gives an empty map, which callers
    // notice through a failed find or a throwing at().
    const mib::MibRecord record = mib::ReadMibRecord(text);
    std::map<std::string, std::string> out;
    if (record.modules.empty())
        return out;
    const mib::MibModule &module = record.modules[0];
    // Results are matched to definitions by index alone, so ResolveModule has to return one result
    // per definition, in the same order. Where a name is defined twice, emplace keeps the first.
    // The "! " prefix ensures that a reason can't be mistaken for a number.
    const std::vector<OidResult> oids = resolver.ResolveModule(module);
    for (size_t i = 0; i < module.definitions.size(); i++)
        out.emplace(module.definitions[i].name, oids[i].Known() ? oids[i].Text() : "! " + oids[i].reason);
    return out;
}

// The header takes up the first line, so the body starts on the second. Tests that check line
// numbers depend on this.
std::string Module(const std::string &name, const std::string &body) {
    return name + " DEFINITIONS ::= BEGIN\n" + body + "\nEND\n";
}

// One resolution problem with its answers. Definitions of the text that are missing from the
// expected map are not checked, so a case can hold helper definitions without stating their
// values.
struct ResolutionCase {
    const char *label;
    std::vector<std::pair<const char *, std::string>> files;  // on the path
    std::string text;                                         // the module asked about
    std::map<std::string, std::string> expected;              // some of its definitions
};

class Resolution : public testing::TestWithParam<ResolutionCase> {};

// Puts the case's files in a folder of its own, makes that folder the whole module path, and
// compares the listed names. The module asked about is passed as text and is not written to the
// folder, unless the case also lists a file for it.
TEST_P(Resolution, GivesTheNumberOrTheReason) {
    TempFolder folder;
    for (const auto &file : GetParam().files)
        folder.Add(file.first, file.second);
    MibPath path;
    ASSERT_TRUE(path.Add(folder.path));
    ModuleIndex index(path);
    // Path, index and resolver are built in this order because each takes the one before, and they
    // are destroyed in reverse.
    OidResolver resolver(index);
    const std::map<std::string, std::string> got = Resolve(resolver, GetParam().text);
    for (const auto &expected : GetParam().expected) {
        SCOPED_TRACE(expected.first);
        const auto found = got.find(expected.first);
        // A missing name has to stop the test here, because the next line reads through the
        // iterator.
        ASSERT_NE(found, got.end());
        EXPECT_EQ(found->second, expected.second);
    }
}

const std::string smi = Module("SNMPv2-SMI",
                               "internet OBJECT IDENTIFIER ::= { iso 3 6 1 }\n"
                               "mib-2 OBJECT IDENTIFIER ::= { internet 2 1 }\n"
                               "enterprises OBJECT IDENTIFIER ::= { internet 4 1 }");

// Labels become test names, so they must be unique and hold only letters, digits and underscores.
// Numbers add up along the parents: mib-2 is 1.3.6.1.2.1, interfaces adds 2, ifTable 2, ifEntry 1
// and ifInOctets 10, giving 1.3.6.1.2.1.2.2.1.10. A trap puts a zero between its enterprise and
// its own number: 1.3.6.1.4.1.9.5, then 0, then 3. A cycle is named after the definition where the
// walk closes: p leads to q and back to p, so p is named, while across modules x in A leads to y
// in B, and y is named.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resolution,
    testing::Values(
        ResolutionCase{"parent_and_number_within_the_module",
                       {},
                       Module("A",
                              "IMPORTS mib-2 FROM SNMPv2-SMI;\n"
                              "interfaces OBJECT IDENTIFIER ::= { mib-2 2 }\n"
                              "ifTable OBJECT-TYPE SYNTAX SEQUENCE OF X MAX-ACCESS not-accessible\n"
                              "  STATUS current DESCRIPTION \"t\" ::= { interfaces 2 }\n"
                              "ifEntry OBJECT-TYPE SYNTAX X MAX-ACCESS not-accessible STATUS current\n"
                              "  DESCRIPTION \"e\" ::= { ifTable 1 }\n"
                              "ifInOctets OBJECT-TYPE SYNTAX Counter32 MAX-ACCESS read-only\n"
                              "  STATUS current DESCRIPTION \"o\" ::= { ifEntry 10 }"),
                       {{"ifInOctets", "1.3.6.1.2.1.2.2.1.10"}, {"interfaces", "1.3.6.1.2.1.2"}}},
        ResolutionCase{
            "smi_base_names_need_no_file",
            {},
            Module("A",
                   "IMPORTS enterprises, zeroDotZero FROM SNMPv2-SMI\n"
                   "  snmpModules FROM RFC1155-SMI;\n"
                   "cisco OBJECT IDENTIFIER ::= { enterprises 9 }\n"
                   "z OBJECT IDENTIFIER ::= { zeroDotZero 5 }\n"
                   "m OBJECT IDENTIFIER ::= { snmpModules 1 }\n"
                   "t OBJECT IDENTIFIER ::= { transmission 7 }"),
            {{"cisco", "1.3.6.1.4.1.9"}, {"z", "0.0.5"}, {"m", "1.3.6.1.6.3.1"}, {"t", "1.3.6.1.2.1.10.7"}}},
        ResolutionCase{
            "long_form_and_its_named_arcs",
            {},
            Module("A",
                   "internet OBJECT IDENTIFIER ::= { iso org(3) dod(6) 1 }\n"
                   "x OBJECT IDENTIFIER ::= { iso(1) 2 840 }\n"
                   "y OBJECT IDENTIFIER ::= { dod 9 }\n"
                   "n OBJECT IDENTIFIER ::= { 0 0 }"),
            {{"internet", "1.3.6.1"}, {"dod", "1.3.6"}, {"y", "1.3.6.9"}, {"x", "1.2.840"}, {"n", "0.0"}}},
        ResolutionCase{"trap_type_is_enterprise_zero_number",
                       {{"CISCO-SMI.my", Module("CISCO-SMI",
                                                "IMPORTS enterprises FROM RFC1155-SMI;\n"
                                                "cisco OBJECT IDENTIFIER ::= { enterprises 9 }")}},
                       Module("A",
                              "IMPORTS cisco FROM CISCO-SMI TRAP-TYPE FROM RFC-1215;\n"
                              "ts OBJECT IDENTIFIER ::= { cisco 5 }\n"
                              "change TRAP-TYPE ENTERPRISE ts VARIABLES { a } DESCRIPTION \"c\" ::= 3\n"
                              "lost TRAP-TYPE ENTERPRISE nowhere ::= 1"),
                       {{"change", "1.3.6.1.4.1.9.5.0.3"}, {"lost", "! enterprise nowhere not found"}}},
        ResolutionCase{
            "imports_found_by_name_in_any_case_and_suffix",
            {{"snmpv2-smi.TXT", smi},
             {"if-mib.my", Module("IF-MIB",
                                  "IMPORTS mib-2 FROM SNMPv2-SMI;\n"
                                  "interfaces OBJECT IDENTIFIER ::= { mib-2 2 }")}},
            Module("A", "IMPORTS interfaces FROM IF-MIB;\nx OBJECT IDENTIFIER ::= { interfaces 77 }"),
            {{"x", "1.3.6.1.2.1.2.77"}}},
        ResolutionCase{"imports_found_by_the_header_of_a_file",
                       {{"vendor-stuff.dat", "-- a vendor's file\n\n" +
                                                 Module("VENDOR-MIB", "v OBJECT IDENTIFIER ::= { iso 99 }")}},
                       Module("A", "IMPORTS v FROM VENDOR-MIB;\nx OBJECT IDENTIFIER ::= { v 1 }"),
                       {{"x", "1.99.1"}}},
        ResolutionCase{"second_module_of_a_file",
                       {{"PAIR.mib", Module("FIRST-MIB", "f OBJECT IDENTIFIER ::= { iso 5 }") +
                                         Module("SECOND-MIB",
                                                "IMPORTS f FROM FIRST-MIB;\n"
                                                "s OBJECT IDENTIFIER ::= { f 6 }")}},
                       Module("A", "IMPORTS s FROM SECOND-MIB;\nx OBJECT IDENTIFIER ::= { s 7 }"),
                       {{"x", "1.5.6.7"}}},
        ResolutionCase{"every_reason",
                       {{"B.txt", Module("B", "b OBJECT IDENTIFIER ::= { iso 2 }")}},
                       Module("A",
                              "IMPORTS ifType FROM IANAifType-MIB gone FROM B;\n"
                              "t OBJECT IDENTIFIER ::= { ifType 1 }\n"
                              "u OBJECT IDENTIFIER ::= { gone 1 }\n"
                              "v OBJECT IDENTIFIER ::= { ifEntry 1 }\n"
                              "w OBJECT IDENTIFIER ::= { w 1 }\n"
                              "p OBJECT IDENTIFIER ::= { q 1 }\n"
                              "q OBJECT IDENTIFIER ::= { p 1 }\n"
                              "r OBJECT IDENTIFIER ::= { iso org 1 }\n"
                              "Ty ::= INTEGER\n"
                              "s OBJECT IDENTIFIER ::= { Ty 1 }"),
                       {{"t", "! module IANAifType-MIB not found on the path"},
                        {"u", "! gone not found in module B"},
                        {"v", "! parent ifEntry not found"},
                        {"w", "! cycle through w"},
                        {"p", "! cycle through p"},
                        {"r", "! component org has no number"},
                        {"s", "! parent Ty has no OID value"}}},
        ResolutionCase{"cycle_across_modules_ends",
                       {{"B.txt", Module("B", "IMPORTS x FROM A;\ny OBJECT IDENTIFIER ::= { x 1 }")},
                        {"A.txt", Module("A", "IMPORTS y FROM B;\nx OBJECT IDENTIFIER ::= { y 1 }")}},
                       Module("A", "IMPORTS y FROM B;\nx OBJECT IDENTIFIER ::= { y 1 }"),
                       {{"x", "! cycle through y"}}},
        ResolutionCase{"an_unclosed_value_gives_no_number",
                       {},
                       Module("A", "x OBJECT IDENTIFIER ::= { iso 3 6"),
                       {{"x", "! the OID value of x is not closed"}}}),
    [](const testing::TestParamInfo<ResolutionCase> &info) { return std::string(info.param.label); });

// With no folder on the path, names can come only from the module itself or the SMI base. The
// import from NOWHERE fails for b alone; a and c don't depend on it and keep their numbers.
TEST(OidResolver, ModuleWithErrorsStillYieldsWhatCanBeKnown) {
    MibPath path;
    ModuleIndex index(path);
    OidResolver resolver(index);
    // The quote in d is never closed and END never comes, so the definitions ahead of it must
    // survive an unfinished module. What becomes of d is not checked.
    const auto got = Resolve(resolver,
                             "A DEFINITIONS ::= BEGIN\nIMPORTS x FROM NOWHERE;\n"
                             "a OBJECT IDENTIFIER ::= { iso 3 }\nb OBJECT IDENTIFIER ::= { x 3 }\n"
                             "c OBJECT IDENTIFIER ::= { a 4 }\nd OBJECT-TYPE SYNTAX \"broken");
    // at() throws for a name that was dropped, so these lines also prove that the definitions were
    // read.
    EXPECT_EQ(got.at("a"), "1.3");
    EXPECT_EQ(got.at("b"), "! module NOWHERE not found on the path");
    EXPECT_EQ(got.at("c"), "1.3.4");
}

// A parent chain of 5000 links must end in a number or in a reason, and never in a crash. The
// exact depth at which the resolver gives up is left open.
TEST(OidResolver, LongChainsEndWithoutExhaustingTheStack) {
    std::string body;
    // Children before parents: each resolves through all the ones after it.
    for (int i = 0; i < 5000; i++)
        body += "n" + std::to_string(i) + " OBJECT IDENTIFIER ::= { n" + std::to_string(i + 1) + " 1 }\n";
    // The end of the chain, and the only definition with a parent outside it. It gives n5000 the
    // value 1.1, and n4999 adds one arc for 1.1.1.
    body += "n5000 OBJECT IDENTIFIER ::= { iso 1 }\n";
    MibPath path;
    ModuleIndex index(path);
    OidResolver resolver(index);
    const auto got = Resolve(resolver, Module("A", body));
    EXPECT_EQ(got.at("n5000"), "1.1");
    EXPECT_EQ(got.at("n4999"), "1.1.1");
    // Known numbers start with 1 because the chain hangs from iso, while reasons start with "!".
    // Any reason other than the depth limit, such as a false cycle, fails here.
    for (const auto &entry : got)
        EXPECT_TRUE(entry.second[0] == '1' || entry.second.find("too deep") != std::string::npos)
            << entry.second;
}

// Finding where a name is defined needs no OID: B imports from C, which has no file, and b is
// still found.
TEST(OidResolver, DefinitionOfFollowsImportsToTheFile) {
    TempFolder folder;
    const fs::path file =
        folder.Add("B.mib", Module("B", "IMPORTS a FROM C;\nb OBJECT IDENTIFIER ::= { iso 2 }"));
    MibPath path;
    path.Add(folder.path);
    ModuleIndex index(path);
    OidResolver resolver(index);
    const mib::MibRecord record =
        mib::ReadMibRecord(Module("A", "IMPORTS b, enterprises FROM B;\nx OBJECT IDENTIFIER ::= { b 1 }"));
    // A reference into the record, which therefore has to stay alive as long as the module is
    // used.
    const mib::MibModule &module = record.modules[0];
    const mibdb::DefinitionOrigin b = resolver.DefinitionOf(module, "b");
    // Stops the test before the pointers are read if b was not found.
    ASSERT_NE(b.definition, nullptr);
    EXPECT_EQ(b.module->name, "B");
    EXPECT_EQ(b.definition->line, 2);
    // Both sides are made canonical so that a symbolic link in the temporary folder's path doesn't
    // make equal files look different.
    EXPECT_EQ(fs::canonical(b.file), fs::canonical(file));
    const mibdb::DefinitionOrigin x = resolver.DefinitionOf(module, "x");
    ASSERT_NE(x.definition, nullptr);
    // The asked module came as text, so its own definitions have no file to name.
    EXPECT_TRUE(x.file.empty());
    // The import names B, which doesn't define enterprises, and the SMI base answers instead.
    EXPECT_TRUE(resolver.DefinitionOf(module, "enterprises").smiBase);
    // A direct question gets the plain reason, without the word "parent" that ResolveModule puts
    // before a missing parent.
    EXPECT_EQ(resolver.DefinitionOf(module, "nothing").reason, "nothing not found");
}

// Follows one index through three states: an unchanged file, a rewritten file, and a module that
// was first missing. Refresh comes between a change on disk and the next question.
TEST(ModuleIndex, ReadsEachFileOnceAndAgainWhenItChanges) {
    TempFolder folder;
    folder.Add("B.txt", Module("B", "b OBJECT IDENTIFIER ::= { iso 2 }"));
    MibPath path;
    path.Add(folder.path);
    ModuleIndex index(path);
    OidResolver resolver(index);
    const std::string asking = Module("A", "IMPORTS b FROM B;\nx OBJECT IDENTIFIER ::= { b 1 }");
    EXPECT_EQ(Resolve(resolver, asking).at("x"), "1.2.1");
    resolver.Refresh();
    EXPECT_EQ(Resolve(resolver, asking).at("x"), "1.2.1");
    // Two resolutions with a Refresh between them cost one read, so Refresh alone must not discard
    // a file that is still the same.
    EXPECT_EQ(index.FilesRead(), 1);
    // The generation also stays at its start value while nothing has changed.
    EXPECT_EQ(index.Generation(), 0u);

    // A new time and size: read again on the next use.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The new text is one byte longer, so the size differs even where file times are too coarse to
    // show the change. The parent moves from 1.2 to 1.22.
    folder.Add("B.txt", Module("B", "b OBJECT IDENTIFIER ::= { iso 22 }"));
    resolver.Refresh();
    EXPECT_EQ(Resolve(resolver, asking).at("x"), "1.22.1");
    EXPECT_EQ(index.FilesRead(), 2);

    // A module that was missing is found once its file appears.
    const std::string wanting = Module("A", "IMPORTS c FROM C;\nx OBJECT IDENTIFIER ::= { c 1 }");
    // Asked before the file exists, so that a remembered miss would show up as a wrong answer
    // below.
    EXPECT_EQ(Resolve(resolver, wanting).at("x"), "! module C not found on the path");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The lower-case file name with another suffix still has to lead to module C.
    folder.Add("c.my", Module("C", "c OBJECT IDENTIFIER ::= { iso 3 }"));
    resolver.Refresh();
    EXPECT_EQ(Resolve(resolver, wanting).at("x"), "1.3.1");
}

// Both folders hold a module B under the same file name, with b as 1.1 in the first and 1.2 in the
// second. Taking the later one would give 1.2.9.
TEST(ModuleIndex, EarlierFoldersWin) {
    TempFolder first;
    TempFolder second;
    first.Add("B.mib", Module("B", "b OBJECT IDENTIFIER ::= { iso 1 }"));
    second.Add("B.mib", Module("B", "b OBJECT IDENTIFIER ::= { iso 2 }"));
    MibPath path;
    path.Add(first.path);
    path.Add(second.path);
    ModuleIndex index(path);
    OidResolver resolver(index);
    EXPECT_EQ(Resolve(resolver, Module("A", "IMPORTS b FROM B;\nx OBJECT IDENTIFIER ::= { b 9 }")).at("x"),
              "1.1.9");
}

// Add tells its caller why it refused a folder, while a folder that is already listed counts as
// success and is not listed again.
TEST(MibPath, TakesFoldersOnlyAndEachOnce) {
    TempFolder folder;
    const fs::path file = folder.Add("A.mib", "x");
    MibPath path;
    std::string problem;
    EXPECT_FALSE(path.Add(file, &problem));
    EXPECT_EQ(problem, "'" + file.string() + "' is not a folder");
    EXPECT_FALSE(path.Add(folder.path / "missing", &problem));
    EXPECT_EQ(problem, "'" + (folder.path / "missing").string() + "' does not exist");
    EXPECT_TRUE(path.Add(folder.path));
    // The same folder spelled with a trailing dot: accepted, yet the count below shows no second
    // entry.
    EXPECT_TRUE(path.Add(folder.path / "."));
    // Of the parts between the colons, the empty ones, the known folder and the plain file add
    // nothing. Only "/" is new, which makes two folders in all.
    path.AddSearchList("::" + folder.path.string() + ":" + file.string() + ":/");
    // The size has to hold before the second entry is read.
    ASSERT_EQ(path.Folders().size(), 2u);
    EXPECT_EQ(path.Folders()[1], fs::path("/"));
}

// Names are taken from module headers only, so a header inside a comment or a quoted string must
// not count.
TEST(ModuleIndex, ModuleNamesAtTheTopOfAFile) {
    EXPECT_EQ(mibdb::ModuleNamesIn("-- X-MIB DEFINITIONS ::= BEGIN\nY-MIB DEFINITIONS ::= BEGIN\n"),
              std::vector<std::string>{"Y-MIB"});
    // A header may run over a line break, as A's does, and a second one may follow the first
    // module's END. B counts although no BEGIN comes after it.
    EXPECT_EQ(mibdb::ModuleNamesIn("\"Q DEFINITIONS\" A DEFINITIONS\n::= BEGIN END B DEFINITIONS ::="),
              (std::vector<std::string>{"A", "B"}));
    // Control bytes at the start rule the text out, even though the word DEFINITIONS follows.
    EXPECT_TRUE(mibdb::ModuleNamesIn("\x7f\x45LF\x01 DEFINITIONS").empty());
}

}  // namespace
