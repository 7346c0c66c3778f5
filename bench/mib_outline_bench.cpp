// The Mib outline of a large module, and OID resolution of a module that imports from
// twenty others, read cold (a new index: every file read) and warm (files unchanged).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CorpusText.h"
#include "MibPath.h"
#include "MibText.h"
#include "ModuleIndex.h"
#include "OidResolver.h"
#include "OutlineBench.h"
#include "mib/MibOutline.h"
#include "mib/MibRecord.h"

namespace {

namespace fs = std::filesystem;

// The MIB corpus (IETF and vendors' modules) repeated to 1 MB.
void BM_MibOutlineCorpus(benchmark::State &state) {
    TimeOutline(state, CorpusMegabyte("mib"), mib::OutlineOf);
}
BENCHMARK(BM_MibOutlineCorpus)->Unit(benchmark::kMillisecond);

// One module of 1 MB of short OBJECT-TYPE definitions: about twice the words of real text.
void BM_MibOutlineDense(benchmark::State &state) {
    TimeOutline(state, GeneratedModule(1 << 20), mib::OutlineOf);
}
BENCHMARK(BM_MibOutlineDense)->Unit(benchmark::kMillisecond);

constexpr int importedModules = 20;

/// Twenty modules of about 50 KB each in a folder of their own, and a module that imports
/// a node from each and defines objects below them.
class ImportingModules {
public:
    ImportingModules() {
        char pattern[] = "/tmp/tintworks-bench-oids-XXXXXX";
        folder = mkdtemp(pattern);
        std::string imports = "IMPORTS enterprises FROM SNMPv2-SMI";
        std::string body;
        for (int m = 0; m < importedModules; m++) {
            const std::string name = "BENCH" + std::to_string(m) + "-MIB";
            const std::string root = "bench" + std::to_string(m);
            std::string text = GeneratedModule(50 << 10);
            // GeneratedModule's objects hang below genEntry: give it a place in this module.
            text.replace(0, text.find('\n'),
                         name + " DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM SNMPv2-SMI;\n" + root +
                             " OBJECT IDENTIFIER ::= { enterprises " + std::to_string(m) +
                             " }\ngenEntry OBJECT IDENTIFIER ::= { " + root + " 1 }");
            std::ofstream(folder / (name + ".txt"), std::ios::binary) << text;
            imports += "\n    " + root + " FROM " + name;
            for (int i = 0; i < 25; i++)
                body += "o" + std::to_string(m) + "x" + std::to_string(i) + " OBJECT IDENTIFIER ::= { " +
                        root + " " + std::to_string(i + 2) + " }\n";
        }
        module = mib::ReadMibRecord("MAIN-MIB DEFINITIONS ::= BEGIN\n" + imports + ";\n" + body + "END\n");
    }
    ~ImportingModules() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    mibdb::MibPath Path() const {
        mibdb::MibPath path;
        path.Add(folder);
        return path;
    }
    fs::path folder;
    mib::MibRecord module;
};

/// Whether every definition resolved; the benchmark stops with an error when not.
bool AllKnown(const std::vector<mibdb::OidResult> &oids) {
    for (const mibdb::OidResult &oid : oids) {
        if (!oid.Known())
            return false;
    }
    return true;
}

void BM_ResolveTwentyImportsCold(benchmark::State &state) {
    const ImportingModules modules;
    for (auto _ : state) {
        mibdb::ModuleIndex index(modules.Path());
        mibdb::OidResolver resolver(index);
        const std::vector<mibdb::OidResult> oids = resolver.ResolveModule(modules.module.modules[0]);
        if (!AllKnown(oids) || index.FilesRead() != importedModules) {
            state.SkipWithError("not every definition resolved");
            break;
        }
    }
}
BENCHMARK(BM_ResolveTwentyImportsCold)->Unit(benchmark::kMillisecond);

void BM_ResolveTwentyImportsWarm(benchmark::State &state) {
    const ImportingModules modules;
    mibdb::ModuleIndex index(modules.Path());
    mibdb::OidResolver resolver(index);
    resolver.ResolveModule(modules.module.modules[0]);
    for (auto _ : state) {
        // What an editor does for each new look: notice changed files, then ask.
        resolver.Refresh();
        const std::vector<mibdb::OidResult> oids = resolver.ResolveModule(modules.module.modules[0]);
        if (!AllKnown(oids) || index.FilesRead() != importedModules) {
            state.SkipWithError("not every definition resolved, or a file read again");
            break;
        }
    }
}
BENCHMARK(BM_ResolveTwentyImportsWarm)->Unit(benchmark::kMillisecond);

}  // namespace
