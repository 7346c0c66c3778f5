// Every numeric OID against the standard MIB compiler's listing (smidump -f identifiers from
// Debian's smitools) over the MIB corpus, with the corpus folder as the module path. Skipped
// where smidump or the corpus is absent.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "MibPath.h"
#include "ModuleIndex.h"
#include "OidResolver.h"
#include "corpus_files.h"
#include "mib/MibRecord.h"

namespace {

using corpustest::ReadFile;

const std::string corpus = std::string(TINTWORKS_CORPUS_DIR) + "/mib";

bool HaveSmidump() {
    return std::system("command -v smidump >/dev/null 2>&1") == 0;
}

std::string Run(const std::string &command) {
    std::string out;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

bool IsNumericOid(const std::string &text) {
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

/// smidump's "module name kind oid" lines: module.name -> oid, for the lines that have one.
std::map<std::string, std::string> SmidumpOids(const std::string &file) {
    // -k: go on past the errors smidump finds in some of the modules it needs.
    const std::string listing =
        Run("SMIPATH='" + corpus + "' smidump -k -f identifiers '" + corpus + "/" + file + "' 2>/dev/null");
    std::map<std::string, std::string> oids;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string module, name, kind, oid;
        if (line.empty() || line[0] == '#' || !(fields >> module >> name >> kind >> oid) ||
            !IsNumericOid(oid))
            continue;
        oids.emplace(module + "." + name, oid);
    }
    return oids;
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    if (DIR *dir = opendir(corpus.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                files.push_back(entry->d_name);
        }
        closedir(dir);
    }
    return files;
}

TEST(OidsAgainstSmidump, EveryOidOfTheCorpusIsTheCompilers) {
    if (!HaveSmidump())
        GTEST_SKIP() << "smidump is not installed (Debian: smitools)";
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << corpus;
    mibdb::MibPath path;
    ASSERT_TRUE(path.Add(corpus));
    mibdb::ModuleIndex index(path);
    mibdb::OidResolver resolver(index);
    size_t compared = 0;
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::map<std::string, std::string> theirs = SmidumpOids(file);
        const mib::MibRecord record = mib::ReadMibRecord(ReadFile(corpus + "/" + file));
        std::map<std::string, mibdb::OidResult> ours;
        std::map<std::string, bool> imported;
        for (const mib::MibModule &module : record.modules) {
            for (const mib::MibImport &import : module.imports)
                imported[module.name + "." + import.symbol] = true;
            const std::vector<mibdb::OidResult> oids = resolver.ResolveModule(module);
            for (size_t i = 0; i < oids.size(); i++) {
                if (mib::HasOidValue(module.definitions[i].kind))
                    ours.emplace(module.name + "." + module.definitions[i].name, oids[i]);
            }
        }
        for (const auto &their : theirs) {
            // smidump lists a name imported from a module it cannot find as the module's own.
            if (imported.count(their.first))
                continue;
            const auto our = ours.find(their.first);
            if (our == ours.end()) {
                ADD_FAILURE() << their.first << " " << their.second << " is not in our listing";
                continue;
            }
            if (our->second.Known()) {
                EXPECT_EQ(our->second.Text(), their.second) << their.first;
                compared++;
            } else {
                // Where a module is missing from the path smidump still prints a number, from
                // a parent it does not know; we print the reason instead.
                EXPECT_EQ(our->second.problem, mibdb::OidProblem::ModuleMissing)
                    << their.first << ": " << our->second.reason;
            }
        }
        for (const auto &our : ours) {
            const bool listed = !our.second.Known() || theirs.count(our.first) != 0;
            EXPECT_TRUE(listed) << our.first << " " << our.second.Text() << " is not smidump's";
        }
    }
    EXPECT_GT(compared, 1000u);
}

}  // namespace
