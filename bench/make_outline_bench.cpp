// The Make outline of a 1 MB Makefile: the corpus repeated, and a text of nothing but
// definitions, so that reading them and not only lexing is measured.
#include <benchmark/benchmark.h>

#include <string>

#include "CorpusText.h"
#include "OutlineBench.h"
#include "make/MakeOutline.h"

namespace {

// The Make corpus (Buildroot, Git, zlib, nmake) repeated to 1 MB.
void BM_MakeOutlineCorpus(benchmark::State &state) {
    TimeOutline(state, CorpusMegabyte("make"), make::OutlineOf);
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
    TimeOutline(state, DenseMakefile(), make::OutlineOf);
}
BENCHMARK(BM_MakeOutlineDense)->Unit(benchmark::kMillisecond);

}  // namespace
