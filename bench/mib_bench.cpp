// Speed of the Mib lexer: whole documents against the accessor floor, the cost of one
// keystroke in documents of growing size, and the worst case of a definition that
// never ends.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "CorpusText.h"
#include "EditorSession.h"
#include "FloorLexer.h"
#include "MemoryDocument.h"
#include "MibText.h"
#include "NodeProbeSeam.h"
#include "OpenConstructText.h"
#include "WholeDocument.h"
#include "mib/MibLexer.h"
#include "mib/MibNode.h"

namespace {

/// Every module of the corpus, one after the other; a generated module without it.
const std::string &CorpusText() {
    static const std::string text = [] {
        std::string all = ReadCorpus("mib");
        return all.empty() ? GeneratedModule(1 << 20) : all;
    }();
    return text;
}

/// The corpus repeated up to `size` bytes, cut at a line end.
std::string MibText(size_t size) {
    return RepeatToSize(CorpusText(), size);
}

/// MibText of the first argument's size, with CR LF line ends when the second is 1.
std::string WholeText(const benchmark::State &state) {
    std::string text = MibText(size_t(state.range(0)));
    return state.range(1) != 0 ? WithCrLf(text) : text;
}

void BM_MibWholeDocument(benchmark::State &state) {
    MemoryDocument document(WholeText(state));
    ILexer *lexer = mib::CreateMibLexer();
    lexer->PropertySet("fold", "1");
    TimeWholeDocument(state, *lexer, document);
    lexer->Release();
}
BENCHMARK(BM_MibWholeDocument)
    ->ArgNames({"bytes", "crlf"})
    ->ArgsProduct({{8 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The floor over the same text, for the ratio.
void BM_MibAccessorFloor(benchmark::State &state) {
    MemoryDocument document(WholeText(state));
    FloorLexer lexer;
    TimeWholeDocument(state, lexer, document);
}
BENCHMARK(BM_MibAccessorFloor)
    ->ArgNames({"bytes", "crlf"})
    ->ArgsProduct({{8 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

/// One keystroke as the editor handles it: the byte goes in (or out again, so the text
/// stays the same size), then the screen of 4000 bytes that shows it, beginning
/// `before` bytes above it, is restyled. Only the restyle is timed; the counters give the
/// median and the slowest.
void Keystrokes(benchmark::State &state, std::string text, int32_t position, bool warm = false,
                int32_t before = 2000) {
    EditorSession session(mib::CreateMibLexer(), std::move(text));
    session.StyleAll();
    ILexer *warmer = mib::CreateMibLexer();
    std::vector<double> micros;
    bool inserted = false;
    for (auto _ : state) {
        if (inserted)
            session.Delete(position, 1);
        else
            session.Insert(position, "x");
        inserted = !inserted;
        if (warm) {
            // Our host's edit moves the whole text and rebuilds its line index, which
            // flushes the caches; an editor's edit touches only the place of the edit.
            // Reading the screen's text and line index again puts back what a real edit
            // leaves warm.
            MemoryDocument &document = session.Document();
            char screen[8000];
            const int32_t from = std::max(0, position - 4000);
            document.GetCharRange(screen, from, std::min<int32_t>(8000, document.Length() - from));
            benchmark::DoNotOptimize(screen);
            const std::vector<char> &styles = document.Styles();
            int sum = 0;
            for (int32_t i = from; i < std::min<int32_t>(from + 8000, document.Length()); i += 64)
                sum += styles[size_t(i)];
            const int32_t line = document.LineFromPosition(position);
            const std::vector<int32_t> &levels = document.Levels();
            for (int32_t i = std::max(0, line - 200);
                 i < std::min<int32_t>(line + 200, int32_t(levels.size())); i += 16)
                sum += levels[size_t(i)];
            benchmark::DoNotOptimize(sum);
            // The lexer's code and tables, through a second object over a copy of the screen.
            MemoryDocument copy(std::string(screen, screen + 8000));
            warmer->Lex(0, copy.Length(), 0, &copy);
        }
        const auto begin = std::chrono::steady_clock::now();
        session.ShowWindow(std::max(0, position - before), 4000);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    warmer->Release();
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["max_us"] = micros.back();
    }
    state.counters["doc_bytes"] = double(session.Document().Length());
    // Nodes made by the last pass; in an open definition nearly all of them live at once.
    const mib::MibLexer *lexer = static_cast<const mib::MibLexer *>(session.Lexer());
    state.counters["pass_nodes"] = double(NodeProbeSeam::Of(*lexer).lastPassCount);
    state.counters["pass_node_MB"] =
        double(NodeProbeSeam::Of(*lexer).lastPassCount) * double(sizeof(mib::MibNode)) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// Uniform definitions, so that the text around the edit is the same in every size and
// only the size differs; the corpus repeated for a realistic mix.
std::string KeystrokeText(benchmark::State &state) {
    const size_t size = size_t(state.range(0));
    return state.range(1) == 0 ? GeneratedModule(size) : MibText(size);
}

void BM_MibKeystroke(benchmark::State &state) {
    std::string text = KeystrokeText(state);
    const int32_t position = MiddleOfADescription(text);
    Keystrokes(state, std::move(text), position);
}
BENCHMARK(BM_MibKeystroke)
    ->ArgNames({"bytes", "corpus"})
    ->ArgsProduct({{100 << 10, 1 << 20, 10 << 20}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1000)  // the untimed edit of the document costs far more than the restyle
    ->Unit(benchmark::kMicrosecond);

/// The edit on the window's first line: the most there is to restyle, about 4 KB.
void BM_MibKeystrokeAtWindowTop(benchmark::State &state) {
    std::string text = KeystrokeText(state);
    const int32_t position = MiddleOfADescription(text);
    Keystrokes(state, std::move(text), position, false, 0);
}
BENCHMARK(BM_MibKeystrokeAtWindowTop)
    ->ArgNames({"bytes", "corpus"})
    ->ArgsProduct({{100 << 10, 1 << 20, 10 << 20}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

void BM_MibKeystrokeWarm(benchmark::State &state) {
    std::string text = KeystrokeText(state);
    const int32_t position = MiddleOfADescription(text);
    Keystrokes(state, std::move(text), position, true);
}
BENCHMARK(BM_MibKeystrokeWarm)
    ->ArgNames({"bytes", "corpus"})
    ->ArgsProduct({{100 << 10, 1 << 20, 10 << 20}, {0}})
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

/// Worst cases in 10 MB, with the time per keystroke and the memory of a pass. A stray
/// brace near the top closes at the next "}", which real modules soon bring; an import
/// list near the top of a module without any ";" is never closed, so the rest of the
/// document is one open definition that every keystroke reads to the end.
void BM_MibKeystrokeWorstCase(benchmark::State &state) {
    const bool importList = state.range(0) == 1;
    std::string text = importList ? GeneratedModule(10 << 20) : MibText(10 << 20);
    const size_t top = text.find("\n\n", 2000) + 1;
    text.insert(top, importList ? "IMPORTS\n" : "{\n");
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

namespace {

/// A keystroke in the middle of an open construct, in documents of 1, 10 and 30 MB.
void BM_MibKeystrokeInOpenConstruct(benchmark::State &state) {
    int32_t position = 0;
    std::string text = OpenConstruct(int(state.range(0)), size_t(state.range(1)), position);
    Keystrokes(state, std::move(text), position);
}
BENCHMARK(BM_MibKeystrokeInOpenConstruct)
    ->ArgNames({"construct", "bytes"})
    ->ArgsProduct({{0, 1, 2, 3, 5}, {1 << 20, 10 << 20, 30 << 20}})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

/// Paging through the same documents top to bottom in windows of 4000 bytes, as a user
/// scrolls: the time of all windows against one whole-document lex (ratio_to_whole), and
/// the same for the module with nothing open (4).
void BM_MibPagingOpenConstruct(benchmark::State &state) {
    int32_t position = 0;
    const std::string text = OpenConstruct(int(state.range(0)), size_t(state.range(1)), position);
    TimePagingAgainstWhole(state, mib::CreateMibLexer, text, 4000, "ratio_to_whole");
}
BENCHMARK(BM_MibPagingOpenConstruct)
    ->ArgNames({"construct", "bytes"})
    ->ArgsProduct({{0, 1, 2, 4, 5}, {1 << 20, 10 << 20, 30 << 20}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

/// What the lexer object keeps after one whole-document lex of 200 MB: its saved states
/// and its restart table, with the nodes the pass made; `open` puts an import list
/// without ";" at the module's top.
void BM_MibKeptMemory(benchmark::State &state) {
    std::string text = GeneratedModule(200u << 20);
    if (state.range(0) == 1)
        text.insert(text.find("\n\n", 2000) + 1, "IMPORTS\n");
    MemoryDocument document(std::move(text));
    for (auto _ : state) {
        mib::MibLexer *lexer = static_cast<mib::MibLexer *>(mib::CreateMibLexer());
        lexer->Lex(0, document.Length(), 0, &document);
        state.counters["saved_states"] = double(lexer->resumePoints.Count());
        state.counters["saved_state_MB"] = double(lexer->resumePoints.Bytes()) / 1e6;
        state.counters["restart_table_MB"] = double(lexer->restarts.restartCapacity) * 4 / 1e6;
        state.counters["pass_nodes"] = double(NodeProbeSeam::Of(*lexer).lastPassCount);
        lexer->Release();
    }
}
BENCHMARK(BM_MibKeptMemory)->ArgName("open")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
