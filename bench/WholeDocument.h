// Timing whole-document styling, the measure every lexer benchmark shares, and paging
// through a document against it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "EditorSession.h"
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

/// Pages through `text` top to bottom in windows of `window` bytes, as a user scrolls, in a
/// new session of a lexer from `createLexer` per iteration (manual time: the paging alone),
/// against one whole-document lex of the same text: whole_ms, and the paging time over it
/// as the counter `ratioName`.
inline void TimePagingAgainstWhole(benchmark::State &state, ILexer *(*createLexer)(), const std::string &text,
                                   int32_t window, const char *ratioName) {
    double whole = 0;
    {
        MemoryDocument document(text);
        ILexer *lexer = createLexer();
        const auto begin = std::chrono::steady_clock::now();
        lexer->Lex(0, document.Length(), 0, &document);
        whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        lexer->Release();
    }
    double paging = 0;
    for (auto _ : state) {
        EditorSession session(createLexer(), text);
        const auto begin = std::chrono::steady_clock::now();
        session.PageThrough(window);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        paging = seconds;
    }
    state.counters["whole_ms"] = whole * 1e3;
    state.counters[ratioName] = whole > 0 ? paging / whole : 0;
}
