// The checks against the tools that have the last word: every error the Makefile checks find,
// GNU make stops at (`make -n`); every error the MIB checks find, smilint reports. On the
// corpus, and on copies of it broken on purpose. Skipped where a tool or the corpus is absent.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MakeChecks.h"
#include "MibChecks.h"
#include "corpus_files.h"

namespace {

using corpustest::CorpusFiles;
using corpustest::ReadFile;

const std::string corpusDir = TINTWORKS_CORPUS_DIR;

bool HaveTool(const char *name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

/// What a command writes to its standard output and error together.
std::string Run(const std::string &command) {
    std::string output;
    if (FILE *pipe = popen((command + " 2>&1").c_str(), "r")) {
        char block[4096];
        size_t got;
        while ((got = fread(block, 1, sizeof(block), pipe)) > 0)
            output.append(block, got);
        pclose(pipe);
    }
    return output;
}

class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/tintworks-oracle-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~ScratchFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string Write(const std::string &name, const std::string &text) const {
        std::ofstream(path + "/" + name, std::ios::binary) << text;
        return path + "/" + name;
    }
    std::string path;
};

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string> &lines, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); i++)
        text += lines[i] + "\n";
    return text;
}

/// The numbers of the lines make reports, with what it says there ("*** missing separator").
std::vector<std::pair<int, std::string>> MakeReports(const std::string &output) {
    std::vector<std::pair<int, std::string>> reports;
    static const std::regex report(R"(^[^:\n]*:(\d+): (.*)$)");
    for (const std::string &line : Lines(output)) {
        std::smatch match;
        if (std::regex_match(line, match, report))
            reports.emplace_back(std::stoi(match[1]), match[2]);
    }
    return reports;
}

/// Runs make on `text` in a scratch folder and tells whether it reports `line` (from 1) with a
/// text that holds `expected`; `other` is set when make stopped earlier for another reason.
bool MakeConfirms(const std::string &text, int line, const std::string &expected, bool *other = nullptr) {
    ScratchFolder folder;
    folder.Write("Makefile", text);
    const std::string output = Run("cd '" + folder.path + "' && timeout 20 make -n -f Makefile");
    for (const auto &report : MakeReports(output)) {
        if (report.first == line && report.second.find(expected) != std::string::npos)
            return true;
        if (other && report.first < line && report.second.find("***") != std::string::npos)
            *other = true;
    }
    return false;
}

const char *MakeWords(const Finding &finding) {
    const std::string name = finding.name;
    if (name == "recipe-spaces")
        return "missing separator";
    if (name == "overriding-recipe")
        return "overriding recipe";
    if (name == "unclosed-reference")
        return "unterminated variable reference";
    if (name == "else-without-if")
        return "extraneous 'else'";
    if (name == "endif-without-if")
        return "extraneous 'endif'";
    if (name == "endef-without-define")
        return "missing separator";
    if (name == "unclosed-define")
        return "missing 'endef'";
    return "missing 'endif'";
}

/// Every finding of the Makefile checks on `text` that make can see: make says it there. make
/// reports an unclosed conditional at the end of the file, the others on their line.
void ExpectMakeAgrees(const std::string &text, const std::string &what) {
    const std::vector<Finding> findings = MakeChecks(text);
    const std::vector<std::string> lines = Lines(text);
    for (const Finding &finding : findings) {
        if (finding.severity != Severity::Error && std::string(finding.name) != "overriding-recipe")
            continue;
        const int line =
            std::string(finding.name) == "unclosed-conditional" ? int(lines.size()) + 1 : finding.line + 1;
        // The lines before the reported one, and it: make stops at the first problem it meets.
        const std::string prefix = std::string(finding.name) == "unclosed-conditional" ||
                                           std::string(finding.name) == "unclosed-define" ||
                                           std::string(finding.name) == "overriding-recipe"
                                       ? text
                                       : Joined(lines, size_t(finding.line) + 1);
        EXPECT_TRUE(MakeConfirms(prefix, line, MakeWords(finding)))
            << what << ": make does not confirm " << finding.name << " at line " << finding.line + 1;
    }
}

TEST(MakeOracle, MakeStopsWhereTheChecksSay) {
    if (!HaveTool("make"))
        GTEST_SKIP() << "GNU make is not installed";
    const char *const cases[] = {
        "all:\n        echo hi\n",
        "all:\n\techo a\n\n# c\n  echo b\n",
        "Q = @\nall:\n  $(Q)echo x\n",
        "all:\n  $(CC) -o $@ $^\n",
        "all: ; echo a\n  echo b\n",
        "endif\n",
        " else\n",
        "endef\n",
        "ifdef X\nall:\n\t@:\n",
        "define X\nfoo\n",
        "all:\n\techo $(foo\n",
        "all: $(foo\n",
        "X := $(foo\n",
        "a:\n\techo 1\na:\n\techo 2\n",
        "a b:\n\techo 1\nb:\n\techo 2\nall: a\n",
    };
    for (const char *text : cases) {
        ASSERT_FALSE(MakeChecks(text).empty()) << text;
        ExpectMakeAgrees(text, text);
    }
}

TEST(MakeOracle, NoFindingOnTheCorpusAndMakeConfirmsEveryRecipeIndentedWithSpaces) {
    if (!HaveTool("make"))
        GTEST_SKIP() << "GNU make is not installed";
    const std::vector<std::string> files = CorpusFiles("make");
    if (files.empty())
        GTEST_SKIP() << "no corpus in " << corpusDir;
    int confirmed = 0;
    for (const std::string &file : files) {
        const std::string text = ReadFile(file);
        EXPECT_EQ(MakeChecks(text).size(), 0u) << file;
        // Break a few recipe lines: their tab becomes eight spaces.
        const std::vector<std::string> lines = Lines(text);
        std::vector<size_t> recipes;
        for (size_t i = 1; i < lines.size(); i++) {
            if (lines[i].size() > 1 && lines[i][0] == '\t' && lines[i - 1].find(':') != std::string::npos &&
                lines[i - 1][0] != '\t' && lines[i - 1].back() != '\\')
                recipes.push_back(i);
        }
        for (size_t k = 0; k < recipes.size() && k < 40; k += std::max<size_t>(1, recipes.size() / 4)) {
            std::vector<std::string> broken = lines;
            broken[recipes[k]] = "        " + broken[recipes[k]].substr(1);
            // The whole file finds this line or nothing (inside a conditional, say); make, given
            // the lines up to it, stops there.
            for (const Finding &finding : MakeChecks(Joined(broken, broken.size()))) {
                EXPECT_EQ(std::string(finding.name), "recipe-spaces") << file << ":" << finding.line + 1;
                EXPECT_EQ(size_t(finding.line), recipes[k]) << file;
                bool other = false;
                if (MakeConfirms(Joined(broken, recipes[k] + 1), finding.line + 1, "missing separator",
                                 &other))
                    confirmed++;
                else
                    EXPECT_TRUE(other)
                        << file << ":" << finding.line + 1 << ": make does not stop at this recipe line";
            }
        }
    }
    EXPECT_GT(confirmed, 10) << "too few broken recipe lines found and confirmed";
}

/// The lines on which smilint reports an error or a warning of level 3 or less.
std::set<int> SmilintLines(const std::string &path, const std::string &smiPath) {
    std::set<int> lines;
    const std::string output = Run("SMIPATH='" + smiPath + "' timeout 30 smilint -s -l 3 '" + path + "'");
    static const std::regex report(R"(^[^:\n]*:(\d+): \[(\d)\] (.*)$)");
    for (const std::string &line : Lines(output)) {
        std::smatch match;
        if (std::regex_match(line, match, report) && std::stoi(match[2]) <= 3)
            lines.insert(std::stoi(match[1]));
    }
    return lines;
}

/// The first line (from 1) of the definition that holds line `line`: where smilint reports
/// what it finds in a definition's clauses.
int DefinitionLine(const std::vector<std::string> &lines, int line) {
    static const std::regex start(R"(^[a-zA-Z][-a-zA-Z0-9_]*\s+([A-Z][-A-Z]*|::=).*)");
    for (int i = line - 1; i >= 0; i--) {
        if (std::regex_match(lines[size_t(i)], start))
            return i + 1;
    }
    return line;
}

bool OpenAtEnd(const Finding &finding) {
    const std::string name = finding.name;
    return name == "missing-end" || name == "unclosed-string" || name == "unclosed-macro" ||
           name == "imports-unterminated";
}

/// Every error of the MIB checks on the module at `path` is one smilint reports: on its line,
/// the line after (smilint reads ahead), or the first line of its definition; for what is
/// open at the end of the text, anywhere after it.
int ExpectSmilintAgrees(const std::string &path, const std::string &smiPath, const std::string &what) {
    const std::string text = ReadFile(path);
    CheckContext context;
    context.documentPath = path;
    context.mibPath = {smiPath};
    const std::set<int> reported = SmilintLines(path, smiPath);
    const std::vector<std::string> lines = Lines(text);
    int errors = 0;
    for (const Finding &finding : MibChecks(text, context)) {
        if (finding.severity != Severity::Error)
            continue;
        errors++;
        const int line = finding.line + 1;
        bool agrees =
            reported.count(line) || reported.count(line + 1) || reported.count(DefinitionLine(lines, line));
        if (OpenAtEnd(finding))
            agrees = agrees || reported.lower_bound(line) != reported.end();
        EXPECT_TRUE(agrees) << what << ": smilint reports nothing for " << finding.name << " at line " << line
                            << ": " << finding.message;
    }
    return errors;
}

TEST(MibOracle, SmilintReportsEveryErrorOnTheCorpus) {
    if (!HaveTool("smilint"))
        GTEST_SKIP() << "smilint (Debian smitools) is not installed";
    const std::vector<std::string> files = CorpusFiles("mib");
    if (files.empty())
        GTEST_SKIP() << "no corpus in " << corpusDir;
    for (const std::string &file : files)
        ExpectSmilintAgrees(file, corpusDir + "/mib", file);
}

/// Ways to break a module, each by one edit of its text; empty when the module has no place
/// for it.
std::string Broken(const std::string &text, int how) {
    std::smatch match;
    std::string result = text;
    switch (how) {
        case 0: {  // a parent misspelt
            static const std::regex value(R"(::=\s*\{\s*([a-z][-a-zA-Z0-9]*)\s+\d+\s*\})");
            if (!std::regex_search(text, match, value))
                return "";
            return result.replace(size_t(match.position(1)), size_t(match.length(1)), match.str(1) + "Typo");
        }
        case 1: {  // a type misspelt
            static const std::regex syntax(R"(SYNTAX\s+([A-Z][a-zA-Z0-9]+)\s)");
            if (!std::regex_search(text, match, syntax) || match.str(1) == "INTEGER" ||
                match.str(1) == "OCTET" || match.str(1) == "OBJECT" || match.str(1) == "SEQUENCE" ||
                match.str(1) == "BITS")
                return "";
            return result.replace(size_t(match.position(1)), size_t(match.length(1)), match.str(1) + "Typo");
        }
        case 2: {  // the last END gone
            const size_t end = text.rfind("\nEND");
            return end == std::string::npos ? "" : result.erase(end + 1, 3);
        }
        case 3: {  // the ";" of IMPORTS gone
            const size_t imports = text.find("IMPORTS");
            const size_t semicolon = imports == std::string::npos ? imports : text.find(';', imports);
            return semicolon == std::string::npos ? "" : result.erase(semicolon, 1);
        }
        case 4: {  // a name imported that its module lacks
            static const std::regex from(R"(FROM\s+(IF-MIB|SNMPv2-TC|SNMPv2-CONF|SNMP-FRAMEWORK-MIB)\b)");
            if (!std::regex_search(text, match, from))
                return "";
            return result.insert(size_t(match.position(0)), ", noSuchThing ");
        }
        default: {  // a definition given twice
            static const std::regex definition(
                R"(\n([a-z][-a-zA-Z0-9]*\s+OBJECT IDENTIFIER\s*::=\s*\{[^}]*\}))");
            if (!std::regex_search(text, match, definition))
                return "";
            return result.insert(size_t(match.position(0) + match.length(0)), "\n" + match.str(1));
        }
    }
}

TEST(MibOracle, SmilintReportsEveryErrorOnBrokenCopiesOfTheCorpus) {
    if (!HaveTool("smilint"))
        GTEST_SKIP() << "smilint (Debian smitools) is not installed";
    const std::vector<std::string> files = CorpusFiles("mib");
    if (files.empty())
        GTEST_SKIP() << "no corpus in " << corpusDir;
    ScratchFolder folder;
    int errors = 0;
    for (const std::string &file : files) {
        const std::string text = ReadFile(file);
        const std::string name = file.substr(file.find_last_of('/') + 1);
        for (int how = 0; how < 6; how++) {
            const std::string broken = Broken(text, how);
            if (broken.empty())
                continue;
            const std::string path = folder.Write(name, broken);
            errors += ExpectSmilintAgrees(path, corpusDir + "/mib", name + " broken #" + std::to_string(how));
        }
    }
    EXPECT_GT(errors, 50) << "the broken copies should give many errors";
}

}  // namespace
