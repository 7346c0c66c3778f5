// Speed of the Make lexer: whole documents against the accessor floor, keystrokes in
// documents of growing size, and lines of deeply nested references.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "FloorLexer.h"
#include "MemoryDocument.h"
#include "make/MakeLexer.h"

namespace {

/// Every corpus Makefile, concatenated in name order; a synthetic text without corpus.
const std::string &Corpus() {
    static const std::string corpus = [] {
        std::vector<std::string> files;
        const std::string folder = TINTWORKS_CORPUS_DIR "/make";
        if (DIR *dir = opendir(folder.c_str())) {
            while (dirent *entry = readdir(dir)) {
                if (entry->d_name[0] != '.')
                    files.push_back(folder + "/" + entry->d_name);
            }
            closedir(dir);
        }
        std::sort(files.begin(), files.end());
        std::string text;
        for (const std::string &path : files) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream out;
            out << in.rdbuf();
            text += out.str();
            if (!text.empty() && text.back() != '\n')
                text += '\n';
        }
        if (text.empty())
            text = "CFLAGS += -O2 -Wall $(EXTRA) # a line\nall: $(OBJ)\n\t$(CC) -o $@ $^\n";
        return text;
    }();
    return corpus;
}

/// The corpus repeated up to `size` bytes, cut at a line end.
std::string CorpusText(size_t size) {
    const std::string &corpus = Corpus();
    std::string text;
    text.reserve(size + corpus.size());
    while (text.size() < size)
        text += corpus;
    const size_t cut = text.rfind('\n', size);
    text.resize(cut == std::string::npos ? size : cut + 1);
    return text;
}

constexpr size_t wholeSize = 8 << 20;

void BM_MakeWholeDocument(benchmark::State &state) {
    MemoryDocument document(CorpusText(wholeSize));
    ILexer *lexer = CreateMakeLexer();
    lexer->PropertySet("fold", "1");
    for (auto _ : state) {
        lexer->Lex(0, document.Length(), 0, &document);
        benchmark::DoNotOptimize(document.Styles().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document.Length());
    lexer->Release();
}
BENCHMARK(BM_MakeWholeDocument)->Unit(benchmark::kMillisecond);

void BM_MakeAccessorFloor(benchmark::State &state) {
    MemoryDocument document(CorpusText(wholeSize));
    FloorLexer lexer;
    for (auto _ : state) {
        lexer.Lex(0, document.Length(), 0, &document);
        benchmark::DoNotOptimize(document.Styles().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document.Length());
}
BENCHMARK(BM_MakeAccessorFloor)->Unit(benchmark::kMillisecond);

/// One keystroke in the middle of a styled document: insert a byte (or take it out
/// again, so the size stays put), then restyle as the editor does when it shows a 4 KB
/// window holding the edit: from the edited line to the end of the window. Only the
/// restyle is timed; the median of all keystrokes is reported as median_us.
void Keystroke(benchmark::State &state, int32_t editOffsetInWindow) {
    EditorSession session(CreateMakeLexer(), CorpusText(size_t(state.range(0))));
    session.StyleAll();
    const int32_t middle = session.Document().Length() / 2;
    std::vector<double> samples;
    bool inserted = false;
    for (auto _ : state) {
        if (inserted)
            session.Delete(middle, 1);
        else
            session.Insert(middle, "x");
        inserted = !inserted;
        const auto begin = std::chrono::steady_clock::now();
        const bool styled = session.ShowWindow(middle - editOffsetInWindow, 4096);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(styled);
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
}

/// The edit in the middle of the window, as when typing on screen: about 2 KB restyled.
void BM_MakeKeystroke(benchmark::State &state) {
    Keystroke(state, 2048);
}
/// The edit on the window's first line, the most there is to restyle: about 4 KB.
void BM_MakeKeystrokeAtWindowTop(benchmark::State &state) {
    Keystroke(state, 0);
}
BENCHMARK(BM_MakeKeystroke)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeKeystrokeAtWindowTop)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

/// One logical line of N times "$(": its cost should grow linearly with N.
void BM_MakeDeepNesting(benchmark::State &state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); i++)
        text += "$(";
    text += "\n";
    MemoryDocument document(text);
    ILexer *lexer = CreateMakeLexer();
    for (auto _ : state) {
        lexer->Lex(0, document.Length(), 0, &document);
        benchmark::DoNotOptimize(document.Styles().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document.Length());
    lexer->Release();
}
BENCHMARK(BM_MakeDeepNesting)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
