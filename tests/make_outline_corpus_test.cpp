// The outline of every corpus Makefile against GNU make's own database: each variable, macro,
// target-specific variable and rule with a recipe that `make -pn` places in the file must be
// in the outline, by name, at the line make gives. Skipped without the corpus or GNU make.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_files.h"
#include "make/MakeOutline.h"

using namespace make;

namespace {

using corpustest::ReadFile;

const std::string corpusDir = std::string(TINTWORKS_CORPUS_DIR) + "/make";

/// What `command` writes to standard output.
std::string Output(const std::string &command) {
    std::string text;
    if (std::FILE *pipe = popen(command.c_str(), "r")) {
        char block[1 << 16];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, pipe)) > 0)
            text.append(block, got);
        pclose(pipe);
    }
    return text;
}

bool GnuMakeThere() {
    return Output("make --version 2>/dev/null").rfind("GNU Make", 0) == 0;
}

/// GNU make's database of `path`, read in an empty scratch folder: no built-in rules or
/// variables, nothing run (-n), and $(MAKE) made harmless so that no recursion starts. Make
/// prints its database even when it stops at an include it cannot find or a missing rule.
std::string MakeDatabase(const std::string &path) {
    char pattern[] = "/tmp/tintworks-make-db-XXXXXX";
    const std::string scratch = mkdtemp(pattern);
    const std::string database = Output("cd '" + scratch + "' && timeout 120 make -pnrR MAKE=true -f '" +
                                        path + "' </dev/null 2>/dev/null");
    std::system(("rm -rf '" + scratch + "'").c_str());
    return database;
}

/// One thing make's database places in the file.
struct MadeEntry {
    enum Kind { Variable, TargetVariable, Recipe } kind;
    std::string name;
    std::string target;  // for a target-specific variable
    int32_t line;        // 0-based
};

/// The variable's name in a database line "NAME = value", "NAME := value" or "define NAME".
std::string VariableName(const std::string &line) {
    if (line.rfind("define ", 0) == 0)
        return line.substr(7);
    size_t op = std::string::npos;
    for (const char *written : {" = ", " := ", " ::= ", " += ", " ?= ", " != "})
        op = std::min(op, line.find(written));
    if (op == std::string::npos) {
        // An empty value: "NAME =" or "NAME :=" at the end of the line.
        for (const char *written : {" =", " :="}) {
            const size_t at = line.rfind(written);
            if (at != std::string::npos && at + std::string(written).size() == line.size())
                op = std::min(op, at);
        }
    }
    return op == std::string::npos ? std::string() : line.substr(0, op);
}

/// The entries of the database that come from `path`, with the line make gives them.
std::vector<MadeEntry> MadeEntries(const std::string &database, const std::string &path) {
    static const std::regex variableNote(
        "^# (makefile|'override' directive) \\(from '(.*)', line ([0-9]+)\\)$");
    static const std::regex recipeNote("^#  recipe to execute \\(from '(.*)', line ([0-9]+)\\):$");
    std::vector<MadeEntry> entries;
    std::vector<std::string> lines;
    std::istringstream in(database);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string blockHead;  // the first line of the block: a target or a pattern
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &line = lines[i];
        if (line.empty()) {
            blockHead.clear();
            continue;
        }
        if (blockHead.empty() && line[0] != '#')
            blockHead = line;
        std::smatch match;
        if (std::regex_match(line, match, variableNote) && match[2] == path && i + 1 < lines.size()) {
            const int32_t at = std::stoi(match[3]) - 1;
            const std::string &next = lines[i + 1];
            const size_t colon = next.find(": ");
            const std::string name = VariableName(next);
            if (next.rfind("# ", 0) == 0 && !blockHead.empty()) {
                // A pattern-specific value, under its pattern's head "PATTERN :".
                const std::string pattern = blockHead.substr(0, blockHead.find(" :"));
                entries.push_back({MadeEntry::TargetVariable, VariableName(next.substr(2)), pattern, at});
            } else if (colon != std::string::npos && colon < next.find(name.empty() ? "=" : " ")) {
                entries.push_back({MadeEntry::TargetVariable, VariableName(next.substr(colon + 2)),
                                   next.substr(0, colon), at});
            } else if (!name.empty()) {
                entries.push_back({MadeEntry::Variable, name, "", at});
            }
        } else if (std::regex_match(line, match, recipeNote) && match[1] == path && !blockHead.empty()) {
            entries.push_back(
                {MadeEntry::Recipe, blockHead.substr(0, blockHead.find(':')), "", std::stoi(match[2]) - 1});
        }
    }
    return entries;
}

/// The text of each line, to tell where make's entries came from.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                i++;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

bool Written(const OutlineEntry &entry, const std::string &name) {
    // A name that holds a reference is as written; make gives its expansion.
    return entry.name == name || entry.name.find('$') != std::string::npos;
}

/// Whether make's entry is ours: the same kind of definition, by name, at make's line.
bool InOutline(const Outline &outline, const MadeEntry &made) {
    switch (made.kind) {
        case MadeEntry::Variable:
            for (const OutlineEntry &entry : outline.entries) {
                if (entry.line == made.line &&
                    (entry.kind == OutlineVariable || entry.kind == OutlineMacro) &&
                    !(entry.flags & OutlineTargetSpecific) && Written(entry, made.name))
                    return true;
            }
            return false;
        case MadeEntry::TargetVariable:
            for (const OutlineEntry &entry : outline.entries) {
                if (entry.line == made.line && entry.kind == OutlineVariable &&
                    (entry.flags & OutlineTargetSpecific) && Written(entry, made.name) && entry.scope >= 0 &&
                    Written(outline.entries[size_t(entry.scope)], made.target))
                    return true;
            }
            return false;
        case MadeEntry::Recipe: {
            // The recipe belongs to the last rule at or above its line, and that rule must say
            // it has one.
            int32_t ruleLine = -1;
            for (const OutlineEntry &entry : outline.entries) {
                if (entry.kind == OutlineTarget && !(entry.flags & OutlineTargetSpecific) &&
                    entry.line <= made.line && entry.line > ruleLine)
                    ruleLine = entry.line;
            }
            for (const OutlineEntry &entry : outline.entries) {
                if (entry.kind == OutlineTarget && entry.line == ruleLine && (entry.flags & OutlineRecipe) &&
                    Written(entry, made.name))
                    return true;
            }
            return false;
        }
    }
    return false;
}

/// Whether make's entry at `line` was made by expanding text rather than written there: an
/// $(eval ...) on that line, or a macro body that an eval expands later.
bool MadeByExpansion(const std::vector<std::string> &lines, const Outline &outline, int32_t line) {
    if (line >= 0 && size_t(line) < lines.size()) {
        const std::string &text = lines[size_t(line)];
        if (text.find("$(eval") != std::string::npos || text.find("${eval") != std::string::npos)
            return true;
    }
    for (const OutlineEntry &entry : outline.entries) {
        if (entry.kind != OutlineMacro)
            continue;
        const int32_t bodyLines = int32_t(std::count(entry.detail.begin(), entry.detail.end(), '\n')) + 1;
        if (line > entry.line && line <= entry.line + bodyLines)
            return true;
    }
    return false;
}

const char *KindName(MadeEntry::Kind kind) {
    return kind == MadeEntry::Variable         ? "variable"
           : kind == MadeEntry::TargetVariable ? "target variable"
                                               : "recipe";
}

TEST(MakeOutlineCorpus, EveryRuleAndAssignmentMakeReportsIsInTheOutline) {
    const std::vector<std::string> files = corpustest::FilesIn(corpusDir);
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << corpusDir;
    if (!GnuMakeThere())
        GTEST_SKIP() << "GNU make is not installed";
    int checked = 0;
    for (const std::string &path : files) {
        const std::string text = ReadFile(path);
        const Outline outline = OutlineOf(text);
        const std::vector<std::string> lines = Lines(text);
        int fileChecked = 0, expanded = 0;
        for (const MadeEntry &made : MadeEntries(MakeDatabase(path), path)) {
            // make's own list of the files it read is no definition of the file's.
            if (made.kind == MadeEntry::Variable && made.name == "MAKEFILE_LIST")
                continue;
            if (InOutline(outline, made)) {
                fileChecked++;
                continue;
            }
            if (MadeByExpansion(lines, outline, made.line)) {
                expanded++;
                continue;
            }
            ADD_FAILURE() << path << ":" << made.line + 1 << ": make's " << KindName(made.kind) << " "
                          << made.name << (made.target.empty() ? "" : " for " + made.target)
                          << " is not in the outline: " << lines[size_t(made.line)];
        }
        std::cout << path.substr(path.rfind('/') + 1) << ": " << fileChecked << " of make's entries found, "
                  << expanded << " made by $(eval ...)\n";
        checked += fileChecked;
    }
    EXPECT_GT(checked, 0) << "make reported nothing for the corpus";
}

}  // namespace
