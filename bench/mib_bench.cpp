// Speed of the Mib lexer: whole documents against the accessor floor, the cost of one
// keystroke in documents of growing size, and the worst case of a definition that
// never ends.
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
#include "mib/MibLexer.h"

namespace {

/// Every module of the corpus, one after the other; a generated module without it.
const std::string &CorpusText() {
    static const std::string text = [] {
        std::vector<std::string> names;
        const std::string dir = std::string(TINTWORKS_CORPUS_DIR) + "/mib";
        if (DIR *handle = opendir(dir.c_str())) {
            while (dirent *entry = readdir(handle)) {
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            }
            closedir(handle);
        }
        std::sort(names.begin(), names.end());
        std::string all;
        for (const std::string &name : names) {
            std::ifstream in(dir + "/" + name, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            all += bytes.str();
            all += "\n";
        }
        if (all.empty()) {
            all = "GEN-MIB DEFINITIONS ::= BEGIN\n";
            for (int i = 0; i < 2000; i++) {
                const std::string n = std::to_string(i);
                all += "obj" + n +
                       " OBJECT-TYPE\n    SYNTAX      Integer32 (0..255)\n    MAX-ACCESS  read-only\n"
                       "    STATUS      current\n    DESCRIPTION\n        \"Object " +
                       n + ", described in a string of a few words.\"\n    ::= { genEntry " + n + " }\n\n";
            }
            all += "END\n";
        }
        return all;
    }();
    return text;
}

/// The corpus repeated up to at least `size` bytes, cut at a line end.
std::string MibText(size_t size) {
    const std::string &corpus = CorpusText();
    std::string text;
    text.reserve(size + corpus.size());
    while (text.size() < size)
        text += corpus;
    const size_t cut = text.find('\n', size);
    if (cut != std::string::npos)
        text.resize(cut + 1);
    return text;
}

void BM_MibWholeDocument(benchmark::State &state) {
    MemoryDocument document(MibText(size_t(state.range(0))));
    ILexer *lexer = CreateMibLexer();
    lexer->PropertySet("fold", "1");
    for (auto _ : state) {
        lexer->Lex(0, document.Length(), 0, &document);
        benchmark::DoNotOptimize(document.Styles().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document.Length());
    lexer->Release();
}
BENCHMARK(BM_MibWholeDocument)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

// The floor over the same text, for the ratio.
void BM_MibAccessorFloor(benchmark::State &state) {
    MemoryDocument document(MibText(size_t(state.range(0))));
    FloorLexer lexer;
    for (auto _ : state) {
        lexer.Lex(0, document.Length(), 0, &document);
        benchmark::DoNotOptimize(document.Styles().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document.Length());
}
BENCHMARK(BM_MibAccessorFloor)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

/// A position inside a DESCRIPTION string near the middle of the text.
int32_t MiddleOfADescription(const std::string &text) {
    const size_t description = text.find("DESCRIPTION", text.size() / 2);
    const size_t quote = text.find('"', description);
    return int32_t(quote + 4);
}

/// One keystroke as the editor handles it: the byte goes in (or out again, so the text
/// stays the same size), then the screen around it, 4000 bytes, is restyled. Only the
/// restyle is timed; the counters give the median and the slowest.
void Keystrokes(benchmark::State &state, std::string text, int32_t position) {
    EditorSession session(CreateMibLexer(), std::move(text));
    session.StyleAll();
    std::vector<double> micros;
    bool inserted = false;
    for (auto _ : state) {
        if (inserted)
            session.Delete(position, 1);
        else
            session.Insert(position, "x");
        inserted = !inserted;
        const auto begin = std::chrono::steady_clock::now();
        session.ShowWindow(std::max(0, position - 2000), 4000);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["max_us"] = micros.back();
    }
    state.counters["doc_bytes"] = double(session.Document().Length());
}

void BM_MibKeystroke(benchmark::State &state) {
    std::string text = MibText(size_t(state.range(0)));
    const int32_t position = MiddleOfADescription(text);
    Keystrokes(state, std::move(text), position);
}
BENCHMARK(BM_MibKeystroke)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->UseManualTime()
    ->Iterations(1000)  // the untimed edit of the document costs far more than the restyle
    ->Unit(benchmark::kMicrosecond);

/// Worst cases in 10 MB: an opening near the top that changes what follows. A stray
/// brace closes at the next "}", which real modules soon bring; an import list that is
/// never ended by its ";" keeps the rest of the document one open definition.
void BM_MibKeystrokeWorstCase(benchmark::State &state) {
    std::string text = MibText(10 << 20);
    const size_t top = text.find("\n\n", 2000) + 1;
    text.insert(top, state.range(0) == 0 ? "{\n" : "IMPORTS\n");
    const int32_t position = MiddleOfADescription(text);
    Keystrokes(state, std::move(text), position);
}
BENCHMARK(BM_MibKeystrokeWorstCase)
    ->ArgName("import_list")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
