// The Make outline of a 1 MB Makefile: the corpus repeated, and a text of nothing but
// definitions, so that reading them and not only lexing is measured.
#include <benchmark/benchmark.h>

#include <string>

#include "CorpusText.h"
#include "make/MakeOutline.h"

namespace {

void Outline1MB(benchmark::State &state, const std::string &text) {
    if (text.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    size_t entries = 0;
    for (auto _ : state) {
        const Outline outline = make::OutlineOf(text);
        entries = outline.entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The Make corpus (Buildroot, Git, zlib, nmake) repeated to 1 MB.
void BM_MakeOutlineCorpus(benchmark::State &state) {
    Outline1MB(state, RepeatToSize(ReadCorpus("make"), 1 << 20));
}
BENCHMARK(BM_MakeOutlineCorpus)->Unit(benchmark::kMillisecond);

/// 1 MB of short assignments, rules with recipes, conditionals and includes: an entry every
/// two dozen bytes.
std::string DenseMakefile() {
    std::string text;
    for (int i = 0; text.size() < (1u << 20); i++) {
        const std::string n = std::to_string(i);
        text += "V" + n + " := a" + n + " $(B)\n";
        text += "t" + n + ": p" + n + "\n\tcc -o $@ $<\n";
        if (i % 8 == 0)
            text += "ifdef D" + n + "\nexport E" + n + " += x\nendif\n-include d" + n + ".mk\n";
    }
    return text;
}

void BM_MakeOutlineDense(benchmark::State &state) {
    Outline1MB(state, DenseMakefile());
}
BENCHMARK(BM_MakeOutlineDense)->Unit(benchmark::kMillisecond);

}  // namespace
