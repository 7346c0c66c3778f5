// tintworks --oids and --mib-path, run as a user runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CommandRunner.h"

namespace {

/// A fresh folder for one test's files, removed afterwards.
class Folder {
public:
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal. The result points into that local array, and the string member takes a
    // copy before it goes out of scope.
    Folder() {
        char pattern[] = "/tmp/tintworks-oids-cli-XXXXXX";
        path = mkdtemp(pattern);
    }
    // The path is the fixed pattern plus the characters mkdtemp chose, so the single quotes are
    // enough for the shell.
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    // Writes all the bytes the string holds, NULs included, which the binary blob below depends
    // on. The unnamed stream closes at the end of its statement, so the file is complete before
    // its path is returned to be put on a command line.
    std::string Add(const std::string &name, const std::string &bytes) const {
        std::ofstream(path + "/" + name, std::ios::binary) << bytes;
        return path + "/" + name;
    }
    std::string path;
};

// Runs the command with --oids ahead of the given arguments. The working directory is the root, so
// file arguments have to be absolute, as those from Folder::Add are. SMIPATH is unset to keep the
// caller's own setting out of the results. A test that passes SMIPATH in env names it in both
// lists and needs the set value to win.
CommandResult Oids(std::vector<std::string> arguments,
                   std::vector<std::pair<std::string, std::string>> env = {}) {
    CommandRun run;
    run.arguments = std::move(arguments);
    run.arguments.insert(run.arguments.begin(), "--oids");
    run.setEnvironment = std::move(env);
    run.unsetEnvironment = {"SMIPATH"};
    return RunCommand(TINTWORKS_COMMAND, "/", run);
}

// Puts base at 1.3.6.1.4.1.4242, the prefix of all the numbers expected from the user module.
const char *const baseModule =
    "BASE-MIB DEFINITIONS ::= BEGIN\n"
    "IMPORTS enterprises FROM SNMPv2-SMI;\n"
    "base OBJECT IDENTIFIER ::= { enterprises 4242 }\n"
    "END\n";

const char *const userModule =
    "USER-MIB DEFINITIONS ::= BEGIN\n"
    "IMPORTS OBJECT-TYPE FROM SNMPv2-SMI base FROM BASE-MIB;\n"
    "userObjects OBJECT IDENTIFIER ::= { base 2 }\n"
    "userCount OBJECT-TYPE\n"
    "    SYNTAX Integer32\n"
    "    MAX-ACCESS read-only\n"
    "    STATUS current\n"
    "    DESCRIPTION \"How many.\"\n"
    "    ::= { userObjects 1 }\n"
    "userMIB MODULE-IDENTITY LAST-UPDATED \"202601010000Z\" ORGANIZATION \"o\" CONTACT-INFO \"c\"\n"
    "    DESCRIPTION \"d\" ::= { base 1 }\n"
    "Count ::= TEXTUAL-CONVENTION STATUS current DESCRIPTION \"c\" SYNTAX Integer32\n"
    "END\n";

// Only the user module is named on the command line; its import is found because BASE-MIB.txt lies
// in the same folder. Each row holds module, name, kind, OID and line. The imported module adds no
// rows of its own, and Count has none because a textual convention has no OID.
TEST(OidsCommand, ListsEveryDefinitionSortedByOid) {
    Folder folder;
    folder.Add("BASE-MIB.txt", baseModule);
    const std::string user = folder.Add("USER-MIB.mib", userModule);
    const CommandResult result = Oids({user});
    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output,
              "USER-MIB userMIB MODULE-IDENTITY 1.3.6.1.4.1.4242.1 10\n"
              "USER-MIB userObjects OBJECT-IDENTIFIER 1.3.6.1.4.1.4242.2 3\n"
              "USER-MIB userCount OBJECT-TYPE 1.3.6.1.4.1.4242.2.1 4\n");
    EXPECT_EQ(result.error, "");
}

// Builds its own run because Oids would put --oids in front. Indentation follows the OID parent,
// so userCount sits below userObjects, and the number in parentheses is the last part of the OID.
// Count, having no OID, comes after the tree.
TEST(OidsCommand, OutlineDrawsTheOidTree) {
    Folder folder;
    folder.Add("BASE-MIB.txt", baseModule);
    const std::string user = folder.Add("USER-MIB.mib", userModule);
    CommandRun run;
    run.arguments = {"--outline", user};
    run.unsetEnvironment = {"SMIPATH"};
    const CommandResult tree = RunCommand(TINTWORKS_COMMAND, "/", run);
    EXPECT_EQ(tree.exitCode, 0) << tree.error;
    EXPECT_EQ(tree.output, "==> " + user +
                               " <== (Mib)\n"
                               "USER-MIB module line 1\n"
                               "  imports from SNMPv2-SMI: OBJECT-TYPE\n"
                               "  imports from BASE-MIB: base\n"
                               "  userMIB(1) 1.3.6.1.4.1.4242.1 MODULE-IDENTITY line 10\n"
                               "  userObjects(2) 1.3.6.1.4.1.4242.2 OBJECT-IDENTIFIER line 3\n"
                               "    userCount(1) 1.3.6.1.4.1.4242.2.1 OBJECT-TYPE line 4\n"
                               "  Count TEXTUAL-CONVENTION line 12: Integer32\n");
    run.arguments = {"--outline", "--format=json", user};
    const CommandResult json = RunCommand(TINTWORKS_COMMAND, "/", run);
    EXPECT_EQ(json.exitCode, 0) << json.error;
    // Looks for one complete object, so a missing, added or reordered key in it fails the test,
    // while the entries around it may change.
    EXPECT_NE(
        json.output.find("{\"name\":\"userCount\",\"kind\":\"OBJECT-TYPE\",\"line\":4,\"value\":\"{ "
                         "userObjects 1 }\",\"oid\":\"1.3.6.1.4.1.4242.2.1\",\"syntax\":\"Integer32\","
                         "\"maxAccess\":\"read-only\",\"status\":\"current\",\"description\":\"How many.\"}"),
        std::string::npos)
        << json.output;
}

// The user module and the module it imports lie in different folders here, so the import resolves
// only when a search path leads to it.
TEST(OidsCommand, FindsImportsOnMibPathAndSmipath) {
    Folder documents;
    Folder first;
    Folder second;
    const std::string user = documents.Add("USER-MIB.mib", userModule);
    // Named in lower case and with another extension than in the tests above, so the lookup has to
    // get from the module name BASE-MIB to base-mib.my.
    second.Add("base-mib.my", baseModule);

    const CommandResult alone = Oids({user});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_NE(alone.output.find("USER-MIB userCount OBJECT-TYPE - 4\n"), std::string::npos) << alone.output;
    EXPECT_NE(alone.error.find("USER-MIB.mib:3: userObjects: module BASE-MIB not found on the path"),
              std::string::npos)
        << alone.error;

    // Gives the option in both spellings, as two arguments and joined with an equals sign. The
    // first folder is empty, so the search has to go on to the second.
    const CommandResult withPath = Oids({"--mib-path", first.path, "--mib-path=" + second.path, user});
    EXPECT_EQ(withPath.exitCode, 0) << withPath.error;
    EXPECT_NE(withPath.output.find("userCount OBJECT-TYPE 1.3.6.1.4.1.4242.2.1 4"), std::string::npos);

    // The same two folders, separated by a colon, must give exactly the output that the options
    // gave.
    const CommandResult withSmipath = Oids({user}, {{"SMIPATH", first.path + ":" + second.path}});
    EXPECT_EQ(withSmipath.exitCode, 0) << withSmipath.error;
    EXPECT_EQ(withSmipath.output, withPath.output);
}

TEST(OidsCommand, BadInputSaysWhatAndStillPrintsWhatResolved) {
    Folder folder;
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape. The length of 8 is passed because a string built from the bare pointer would
    // end at the first NUL, after four bytes.
    const std::string binary = folder.Add("blob.mib", std::string("\x7f"
                                                                  "ELF\0\0\x01\x02",
                                                                  8));
    // Ends inside a quoted string, before b gets its value and before END. So a resolves to 1.3,
    // while b is listed with a dash.
    const std::string truncated = folder.Add("CUT-MIB.mib",
                                             "CUT-MIB DEFINITIONS ::= BEGIN\n"
                                             "a OBJECT IDENTIFIER ::= { iso 3 }\n"
                                             "b OBJECT-TYPE SYNTAX Integer32 DESCRIPTION \"cut sh");
    const std::string notMib = folder.Add("notes.mib", "just some words\n");

    // All three files go into one run, to show that a bad file does not stop the ones after it.
    // Only the truncated module gives rows; the other two appear in the error text alone.
    const CommandResult result = Oids({binary, truncated, notMib});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "CUT-MIB a OBJECT-IDENTIFIER 1.3 2\nCUT-MIB b OBJECT-TYPE - 3\n");
    EXPECT_NE(result.error.find("blob.mib: not a MIB module: the file holds NUL bytes"), std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find("CUT-MIB.mib:1: module CUT-MIB has no END"), std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find("notes.mib: no MIB module"), std::string::npos) << result.error;

    // A file that cannot be read gives 1, like the other bad inputs, and not the 2 that stands for
    // wrong usage.
    const CommandResult missing = Oids({folder.path + "/absent.mib"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.error.find("absent.mib"), std::string::npos);
}

TEST(OidsCommand, MibPathMustBeAFolder) {
    Folder folder;
    const std::string file = folder.Add("A.mib", baseModule);
    // The file is a valid module and is also given as the input, so the bad option alone must end
    // the run, with nothing printed.
    const CommandResult notFolder = Oids({"--mib-path", file, file});
    EXPECT_EQ(notFolder.exitCode, 2);
    EXPECT_NE(notFolder.error.find("--mib-path '" + file + "' is not a folder"), std::string::npos)
        << notFolder.error;
    EXPECT_EQ(notFolder.output, "");
    const CommandResult absent = Oids({"--mib-path", folder.path + "/none", file});
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_NE(absent.error.find("does not exist"), std::string::npos);
    // The option comes last and so has no value to take; this too counts as wrong usage, though an
    // input file was given.
    const CommandResult noValue = Oids({file, "--mib-path"});
    EXPECT_EQ(noValue.exitCode, 2);
}

}  // namespace
