// Speed of the Make lexer: whole documents against the accessor floor, keystrokes in
// documents of growing size, and lines of deeply nested references. The corpus benchmarks
// run with LF line ends (crlf:0) and with every line end made CR LF (crlf:1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CorpusText.h"
#include "EditorSession.h"
#include "FloorLexer.h"
#include "MemoryDocument.h"
#include "OpenConstructText.h"
#include "WholeDocument.h"
#include "make/MakeLexer.h"

namespace {

/// The corpus Makefiles, with CR LF line ends when `crlf`; a synthetic text without the
/// corpus.
const std::string &Corpus(bool crlf) {
    static const std::string corpus = [] {
        std::string text = ReadCorpus("make");
        if (text.empty())
            text = "CFLAGS += -O2 -Wall $(EXTRA) # a line\nall: $(OBJ)\n\t$(CC) -o $@ $^\n";
        return text;
    }();
    static const std::string crlfCorpus = WithCrLf(corpus);
    return crlf ? crlfCorpus : corpus;
}

/// The corpus repeated up to `size` bytes, cut at a line end.
std::string CorpusText(size_t size, bool crlf) {
    return RepeatToSize(Corpus(crlf), size);
}

constexpr size_t wholeSize = 8 << 20;

/// The line ends of a whole-document benchmark: its only argument.
bool CrLf(const benchmark::State &state) {
    return state.range(0) != 0;
}

void BM_MakeWholeDocument(benchmark::State &state) {
    MemoryDocument document(CorpusText(wholeSize, CrLf(state)));
    ILexer *lexer = make::CreateMakeLexer();
    lexer->PropertySet("fold", "1");
    TimeWholeDocument(state, *lexer, document);
    lexer->Release();
}
BENCHMARK(BM_MakeWholeDocument)->ArgName("crlf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MakeAccessorFloor(benchmark::State &state) {
    MemoryDocument document(CorpusText(wholeSize, CrLf(state)));
    FloorLexer lexer;
    TimeWholeDocument(state, lexer, document);
}
BENCHMARK(BM_MakeAccessorFloor)->ArgName("crlf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The default function list, and a user's list of about 1 MB: those functions among
/// made-up names, and with `prefixes` also prefix entries of 2 to 24 bytes after the caret,
/// none of which the corpus holds.
std::string FunctionList(int64_t kind) {
    std::string list =
        "subst patsubst strip findstring filter filter-out sort word words wordlist firstword lastword dir "
        "notdir suffix basename addsuffix addprefix join wildcard realpath abspath error warning info shell "
        "origin flavor foreach if or and call eval value";
    const bool prefixes = kind == 2;
    for (uint32_t n = 0; kind > 0 && list.size() < (1 << 20); n++) {
        const std::string name = std::to_string(n * 2654435761u);
        if (prefixes && n % 4 == 0)
            list += " ^zq" + name.substr(0, n % 23);
        else
            list += " " + std::string(1, char('a' + n % 26)) + name + (n % 3 ? "-" : "_") + name.substr(0, 3);
    }
    return list;
}

/// The corpus repeated to 1 MB with the function list of the argument: the default (0), or
/// 1 MB of words (1), or of words and prefix entries (2). The list is built before the timing.
void BM_MakeFunctionList(benchmark::State &state) {
    MemoryDocument document(CorpusText(1 << 20, false));
    ILexer *lexer = make::CreateMakeLexer();
    lexer->PropertySet("fold", "1");
    const std::string list = FunctionList(state.range(0));
    lexer->PropertySet("lexer.makefile.functions", list.c_str());
    state.counters["list_bytes"] = double(list.size());
    TimeWholeDocument(state, *lexer, document);
    lexer->Release();
}
BENCHMARK(BM_MakeFunctionList)->ArgName("list")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

/// Styles the session's document whole, then per iteration inserts a byte at `position` (or
/// takes it out again, so the size stays put) and times the restyle of the 4 KB window from
/// `windowStart`, as the editor shows it; the median of all keystrokes is median_us.
void TimeKeystrokes(benchmark::State &state, EditorSession &session, int32_t position, int32_t windowStart) {
    session.StyleAll();
    std::vector<double> samples;
    bool inserted = false;
    for (auto _ : state) {
        if (inserted)
            session.Delete(position, 1);
        else
            session.Insert(position, "x");
        inserted = !inserted;
        const auto begin = std::chrono::steady_clock::now();
        const bool styled = session.ShowWindow(windowStart, 4096);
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

/// One keystroke in the middle of a styled document: insert a byte (or take it out
/// again, so the size stays put), then restyle as the editor does when it shows a 4 KB
/// window holding the edit: from the edited line to the end of the window. Only the
/// restyle is timed; the median of all keystrokes is reported as median_us.
/// The document's size is the first argument, its line ends (crlf) the second: with CR
/// LF it is the LF document converted, the edit at the same place in the same line.
void Keystroke(benchmark::State &state, int32_t editOffsetInWindow, bool sameLine = false) {
    std::string text = CorpusText(size_t(state.range(0)), false);
    int32_t middle = int32_t(text.size()) / 2;
    if (sameLine && Corpus(false).size() > 0) {
        // The place the middle of the smallest document falls on, in the copy of the corpus
        // nearest this document's middle: the same lines to restyle at every size.
        const size_t corpus = Corpus(false).size();
        const size_t place = CorpusText(100 << 10, false).size() / 2 % corpus;
        const size_t copy = size_t(middle) / corpus;
        if (copy * corpus + place < text.size())
            middle = int32_t(copy * corpus + place);
    }
    if (state.range(1) != 0) {
        middle = int32_t(CrLfOffset(text, size_t(middle)));
        text = WithCrLf(text);
    }
    EditorSession session(make::CreateMakeLexer(), std::move(text));
    TimeKeystrokes(state, session, middle, middle - editOffsetInWindow);
}

/// The sizes and settings of every keystroke benchmark.
void KeystrokeRuns(benchmark::internal::Benchmark *runs) {
    runs->ArgNames({"bytes", "crlf"})
        ->ArgsProduct({{100 << 10, 1 << 20, 10 << 20}, {0, 1}})
        ->UseManualTime()
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);
}

/// The edit in the middle of the window, as when typing on screen: about 2 KB restyled.
void BM_MakeKeystroke(benchmark::State &state) {
    Keystroke(state, 2048);
}
/// The edit on the window's first line, the most there is to restyle: about 4 KB.
void BM_MakeKeystrokeAtWindowTop(benchmark::State &state) {
    Keystroke(state, 0);
}
/// BM_MakeKeystroke and BM_MakeKeystrokeAtWindowTop with the edit on the same line of the
/// corpus at every size, so that only the document's size differs.
void BM_MakeKeystrokeSameLine(benchmark::State &state) {
    Keystroke(state, 2048, true);
}
void BM_MakeKeystrokeSameLineAtWindowTop(benchmark::State &state) {
    Keystroke(state, 0, true);
}
BENCHMARK(BM_MakeKeystroke)->Apply(KeystrokeRuns);
BENCHMARK(BM_MakeKeystrokeAtWindowTop)->Apply(KeystrokeRuns);
BENCHMARK(BM_MakeKeystrokeSameLine)->Apply(KeystrokeRuns);
BENCHMARK(BM_MakeKeystrokeSameLineAtWindowTop)->Apply(KeystrokeRuns);

/// One logical line of N times "$(": its cost should grow linearly with N.
void BM_MakeDeepNesting(benchmark::State &state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); i++)
        text += "$(";
    text += "\n";
    MemoryDocument document(text);
    ILexer *lexer = make::CreateMakeLexer();
    TimeWholeDocument(state, *lexer, document);
    lexer->Release();
}
BENCHMARK(BM_MakeDeepNesting)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// A keystroke in the middle of a document that is one line of words, restyled as the
/// editor does: from the line's start to the end of a 4 KB window around the edit. The
/// median of all keystrokes is reported as median_us.
void BM_MakeKeystrokeInLongLine(benchmark::State &state) {
    EditorSession session(make::CreateMakeLexer(), LongLine("word ", size_t(state.range(0))) + "\n");
    const int32_t middle = session.Document().Length() / 2;
    TimeKeystrokes(state, session, middle, middle - 2048);
}
BENCHMARK(BM_MakeKeystrokeInLongLine)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Arg(30 << 20)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

/// Paging through a document that is one long line in windows of 4 KB, as the editor does
/// when the user scrolls through it, against one whole-document lex of the same text: the
/// counter windows_per_whole is the paging time over the whole-document time.
void PagingThroughLongLine(benchmark::State &state, const std::string &piece) {
    TimePagingAgainstWhole(state, make::CreateMakeLexer, LongLine(piece, size_t(state.range(0))) + "\n", 4096,
                           "windows_per_whole");
}
void BM_MakePagingLongLineOfBraces(benchmark::State &state) {
    PagingThroughLongLine(state, "$(");
}
void BM_MakePagingLongLineOfWords(benchmark::State &state) {
    PagingThroughLongLine(state, "word ");
}
BENCHMARK(BM_MakePagingLongLineOfBraces)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakePagingLongLineOfWords)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
