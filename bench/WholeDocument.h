// Timing one whole-document styling call, the measure every lexer benchmark shares.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "ILexer.h"
#include "MemoryDocument.h"

/// Styles the whole document with one Lex call per iteration and reports bytes per second.
inline void TimeWholeDocument(benchmark::State &state, ILexer &lexer, MemoryDocument &document) {
    for (auto _ : state) {
        lexer.Lex(0, document.Length(), 0, &document);
        benchmark::DoNotOptimize(document.Styles().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document.Length());
}
