// The command's --outline: what files define, as a tree and as JSON, and how bad input ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CommandRunner.h"

namespace {

// Working directory of the runs below, so the examples can be named by relative paths, which then
// appear unchanged in the headings and the JSON.
const std::string sourceDir = TINTWORKS_SOURCE_DIR;

// Adds no option of its own, unlike a helper tied to one mode, because the usage tests below also
// need runs without --outline.
CommandResult Tintworks(std::vector<std::string> arguments) {
    CommandRun run;
    run.arguments = std::move(arguments);
    return RunCommand(TINTWORKS_COMMAND, sourceDir, run);
}

/// A fresh directory for one test's files, removed afterwards.
class Scratch {
public:
    // The array is writable because mkdtemp fills in the X's in place; path keeps a copy of the
    // result.
    Scratch() {
        char pattern[] = "/tmp/tintworks-outline-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }
    // Keeps NUL bytes and line ends as given, and closes the file before returning its full path.
    std::string Add(const std::string &name, const std::string &bytes) const {
        std::ofstream(path + "/" + name, std::ios::binary) << bytes;
        return path + "/" + name;
    }
    std::string path;
};

const char makefile[] =
    "CFLAGS := -O2 \\\n    -Wall\n"
    "ifdef DEBUG\n"
    "override CFLAGS += -g\n"
    "endif\n"
    "all: main.o\n"
    "\tcc -o $@ $^\n"
    "-include deps.mk\n"
    "define banner\n@echo $(1)\nendef\n";

// The continued value is joined with single spaces and keeps the line it began on. The recipe line
// gets no entry; it shows only as a flag on its target. Likewise override and the dash before
// include become the flags override and optional.
TEST(CliOutline, TreeShowsEachEntryUnderItsScopeByLine) {
    Scratch dir;
    const std::string path = dir.Add("Makefile", makefile);
    const CommandResult result = Tintworks({"--outline", path});
    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output, "==> " + path +
                                 " <== (Make)\n"
                                 "  variable CFLAGS := -O2 -Wall  (line 1)\n"
                                 "  conditional ifdef DEBUG  (line 3)\n"
                                 "    variable CFLAGS += -g  (line 4)  [override]\n"
                                 "  target all: main.o  (line 6)  [recipe]\n"
                                 "  include deps.mk  (line 8)  [optional]\n"
                                 "  macro banner @echo $(1)  (line 9)\n");
    // Tree is the default format, so naming it must change nothing.
    EXPECT_EQ(Tintworks({"--outline", "--format", "tree", path}).output, result.output);
}

// Positions are byte offsets from the start of the file. "ifdef X" and its newline take 8 bytes,
// which puts A at 8; its line and the endif line take 6 each, which puts t at 20 and B, three
// bytes further, at 23. The target-specific flag is on both the target and the variable nested in
// it.
TEST(CliOutline, JsonHoldsTheSameEntriesWithPositions) {
    Scratch dir;
    const std::string path = dir.Add("rules.mk", "ifdef X\nA = 1\nendif\nt: B := \"q\"\n");
    const CommandResult result = Tintworks({"--outline", "--format", "json", path});
    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output,
              "[{\"file\":\"" + path +
                  "\",\"lexer\":\"Make\",\"entries\":["
                  "{\"kind\":\"conditional\",\"name\":\"ifdef\",\"line\":1,\"position\":0,\"length\":5,"
                  "\"operation\":\"\",\"detail\":\"X\",\"flags\":[],\"children\":["
                  "{\"kind\":\"variable\",\"name\":\"A\",\"line\":2,\"position\":8,\"length\":1,"
                  "\"operation\":\"=\",\"detail\":\"1\",\"flags\":[]}]},"
                  "{\"kind\":\"target\",\"name\":\"t\",\"line\":4,\"position\":20,\"length\":1,"
                  "\"operation\":\":\",\"detail\":\"\",\"flags\":[\"target-specific\"],\"children\":["
                  "{\"kind\":\"variable\",\"name\":\"B\",\"line\":4,\"position\":23,\"length\":1,"
                  "\"operation\":\":=\",\"detail\":\"\\\"q\\\"\",\"flags\":[\"target-specific\"]}]}]}]\n");
}

TEST(CliOutline, MakefilesAndMibModulesTogetherGiveOneListing) {
    const CommandResult tree =
        Tintworks({"--outline", "examples/Makefile", "examples/TINTWORKS-EXAMPLE-MIB.mib"});
    EXPECT_EQ(tree.exitCode, 0) << tree.error;
    // Calling rfind with position 0 can match only at the very start, so this tests for a prefix
    // without searching the rest of the output.
    EXPECT_EQ(tree.output.rfind("==> examples/Makefile <== (Make)\n", 0), 0u) << tree.output;
    // A blank line separates the files in the tree format.
    EXPECT_NE(tree.output.find("\n\n==> examples/TINTWORKS-EXAMPLE-MIB.mib <== (Mib)\n"), std::string::npos);
    const CommandResult json = Tintworks(
        {"--outline", "--format", "json", "examples/Makefile", "examples/TINTWORKS-EXAMPLE-MIB.mib"});
    EXPECT_EQ(json.exitCode, 0) << json.error;
    EXPECT_EQ(json.output.rfind("[{\"file\":\"examples/Makefile\",\"lexer\":\"Make\"", 0), 0u);
    // In JSON all files share one array, with a comma and a newline between their objects, and the
    // closing bracket comes after the last.
    EXPECT_NE(json.output.find("]},\n{\"file\":\"examples/TINTWORKS-EXAMPLE-MIB.mib\",\"lexer\":\"Mib\""),
              std::string::npos)
        << json.output;
    EXPECT_EQ(json.output.substr(json.output.size() - 2), "]\n");
}

TEST(CliOutline, JsonEscapesEveryByteItCannotCarry) {
    Scratch dir;
    const std::string path = dir.Add("odd.mk", "A = \x01\t\\\"\xff\xc3\xa9\n");
    const CommandResult result = Tintworks({"--outline", "--format=json", path});
    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_NE(result.output.find("\"detail\":\"\\u0001\\t\\\\\\\"\\ufffd\xc3\xa9\""), std::string::npos)
        << result.output;
}

TEST(CliOutline, BadFilesAreReportedAndTheRestStillPrinted) {
    Scratch dir;
    // The length counts the six bytes of the assignment line, the NUL and 0x7f; without it the
    // string would end before the NUL and the file would be plain text.
    const std::string binary = dir.Add("blob.mk", std::string("A = 1\n\0\x7f", 8));
    const std::string good = dir.Add("good.mk", "A = 1\n");
    const struct {
        std::string path;
        const char *message;
    } bad[] = {
        {dir.path + "/missing.mk", "cannot open"},
        {binary, "binary"},
        {dir.path, "is a directory"},
    };
    // The good file comes after the bad one, so its name in the output shows that the run went on.
    // The lexer is named because the directory in the list has no makefile name to go by.
    for (const auto &c : bad) {
        for (const char *format : {"tree", "json"}) {
            const CommandResult result =
                Tintworks({"--outline", "--format", format, "--lexer", "make", c.path, good});
            EXPECT_EQ(result.exitCode, 1) << c.path;
            EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
            EXPECT_NE(result.output.find("good.mk"), std::string::npos) << result.output;
        }
    }
    // A MIB file that says what is wrong still gets its tree or object, kept apart from the next.
    const std::string goodMib =
        dir.Add("GOOD-MIB.mib", "GOOD-MIB DEFINITIONS ::= BEGIN\ng OBJECT IDENTIFIER ::= { iso 3 }\nEND\n");
    // Three ways to fail: a NUL byte, an empty file, and a parent named lost that is neither
    // defined nor imported.
    const std::string badMibs[] = {
        dir.Add("blob.mib", std::string("A\0B", 3)),
        dir.Add("none.mib", ""),
        dir.Add("LOST-MIB.mib", "LOST-MIB DEFINITIONS ::= BEGIN\nl OBJECT IDENTIFIER ::= { lost 1 }\nEND\n"),
    };
    // The separators looked for here can appear only if the bad file printed something before the
    // good one: a blank line before the second heading, or a closing brace and comma before the
    // second object.
    for (const std::string &bad : badMibs) {
        const CommandResult tree = Tintworks({"--outline", bad, goodMib});
        EXPECT_EQ(tree.exitCode, 1) << bad;
        EXPECT_NE(tree.output.find("\n\n==> " + goodMib + " <== (Mib)\n"), std::string::npos) << tree.output;
        const CommandResult json = Tintworks({"--outline", "--format", "json", bad, goodMib});
        EXPECT_EQ(json.exitCode, 1) << bad;
        EXPECT_NE(json.output.find("},\n{\"file\":\"" + goodMib + "\""), std::string::npos) << json.output;
    }
}

TEST(CliOutline, FormatsOfTheTextAndOfTheOutlineDoNotMix) {
    // Covers text formats used with --outline, outline formats used without it, a value given to
    // the bare option, and no input file at all. Each must end with exit code 2 and a message, and
    // print nothing to standard output.
    const std::vector<std::vector<std::string>> usages = {
        {"--outline", "--format", "ansi", "examples/Makefile"},
        {"--outline", "--format", "styles", "examples/Makefile"},
        {"--format", "json", "examples/Makefile"},
        {"--format", "tree", "examples/Makefile"},
        {"--outline=yes", "examples/Makefile"},
        {"--outline"},
    };
    for (const std::vector<std::string> &arguments : usages) {
        const CommandResult result = Tintworks(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments[1];
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.error.find("tintworks: "), std::string::npos);
    }
}

TEST(CliOutline, ReadsStandardInputWithALexer) {
    CommandRun run;
    // The dash stands for standard input, which has no file name to choose a lexer from, so the
    // option names it.
    run.arguments = {"--outline", "--lexer", "make", "-"};
    run.input = "X = 1\n";
    const CommandResult result = RunCommand(TINTWORKS_COMMAND, sourceDir, run);
    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_NE(result.output.find("  variable X = 1  (line 1)\n"), std::string::npos) << result.output;
}

}  // namespace
