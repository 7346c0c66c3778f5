// The one timing loop of the outline benchmarks, Makefiles' and MIB modules' alike.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "Outline.h"

/// Times `outlineOf` over `text`, with the entries it finds and the bytes per second; stops
/// with "no corpus" when the text is empty, as a corpus text is without the corpus.
inline void TimeOutline(benchmark::State &state, const std::string &text,
                        Outline (*outlineOf)(std::string_view)) {
    if (text.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    size_t entries = 0;
    for (auto _ : state) {
        const Outline outline = outlineOf(text);
        entries = outline.entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
