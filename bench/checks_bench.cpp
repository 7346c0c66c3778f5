// The checks of a whole 1 MB document: the corpus repeated, Makefiles and MIB modules.
#include <benchmark/benchmark.h>

#include "CorpusText.h"
#include "MakeChecks.h"
#include "MibChecks.h"
#include "ModuleIndex.h"

namespace {

void BM_MakeChecks1MB(benchmark::State &state) {
    const std::string text = CorpusMegabyte("make");
    if (text.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    size_t findings = 0;
    for (auto _ : state)
        findings = MakeChecks(text).size();
    state.counters["findings"] = double(findings);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MakeChecks1MB)->Unit(benchmark::kMillisecond);

void BM_MibChecks1MB(benchmark::State &state) {
    const std::string text = CorpusMegabyte("mib");
    if (text.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    // The corpus folder is the path; its index stays warm, as the editor keeps it.
    mibdb::MibPath path;
    path.Add(std::string(TINTWORKS_CORPUS_DIR) + "/mib");
    mibdb::ModuleIndex modules(path);
    CheckContext context;
    context.modules = &modules;
    size_t findings = 0;
    for (auto _ : state)
        findings = MibChecks(text, context).size();
    state.counters["findings"] = double(findings);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MibChecks1MB)->Unit(benchmark::kMillisecond);

}  // namespace
