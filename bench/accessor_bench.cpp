// The floor every lexer is measured against: read every byte, style it byte by byte.
#include <benchmark/benchmark.h>

#include <string>

#include "FloorLexer.h"
#include "MemoryDocument.h"
#include "WholeDocument.h"

namespace {

std::string MakeText(size_t size) {
    std::string text;
    text.reserve(size);
    const char *line = "CFLAGS += -O2 -Wall $(EXTRA) # a line of about sixty bytes\n";
    while (text.size() < size)
        text += line;
    text.resize(size);
    return text;
}

void BM_AccessorFloor(benchmark::State &state) {
    MemoryDocument document(MakeText(size_t(state.range(0))));
    FloorLexer lexer;
    TimeWholeDocument(state, lexer, document);
}
BENCHMARK(BM_AccessorFloor)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
