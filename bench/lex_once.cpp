// One whole-document Lex of a corpus, for instruction counts under callgrind:
//   valgrind --tool=callgrind --toggle-collect='PluginLexer::Lex*' build/bench/lex_once make
// counts only the styling call. LEXER is make, mib, or floor-make / floor-mib (the accessor
// floor over the same text); BYTES repeats the corpus up to that size (default: once).
// keystroke-make and keystroke-top-make BYTES [COUNT] instead style the document, then make
// COUNT keystrokes (default 200) as make_bench's BM_MakeKeystroke and
// BM_MakeKeystrokeAtWindowTop do: the count of a run with COUNT 0 taken from one with 200,
// divided by 200, is the cost of one keystroke's restyle. keystroke-mib and keystroke-top-mib
// do the same as mib_bench's BM_MibKeystroke and BM_MibKeystrokeAtWindowTop with corpus:0.
// --crlf before LEXER makes every line end of the text CR LF first (the benchmarks' crlf:1).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "CorpusText.h"
#include "EditorSession.h"
#include "FloorLexer.h"
#include "MemoryDocument.h"
#include "MibText.h"
#include "make/MakeLexer.h"
#include "mib/MibLexer.h"

namespace {

/// `count` keystrokes at `position` (an insertion, then its deletion, and so on), each
/// followed by the restyle of the window of `window` bytes that begins `before` bytes above it.
int Keystrokes(ILexer *lexer, std::string text, int32_t position, int32_t before, int32_t window, int count) {
    EditorSession session(lexer, std::move(text));
    session.StyleAll();
    for (int i = 0; i < count; i++) {
        if (i % 2)
            session.Delete(position, 1);
        else
            session.Insert(position, "x");
        session.ShowWindow(position > before ? position - before : 0, window);
    }
    std::printf("%d keystrokes in %d bytes\n", count, session.Document().Length());
    return 0;
}

/// Keystrokes in the middle of the Make corpus repeated to `size` bytes, each restyled in a
/// 4 KB window from the edited line on (or with the edit on the window's first line).
int MakeKeystrokes(bool atWindowTop, size_t size, int count, bool crlf) {
    const std::string corpus = ReadCorpus("make");
    if (corpus.empty()) {
        std::fprintf(stderr, "lex_once: no corpus at %s/make\n", TINTWORKS_CORPUS_DIR);
        return 1;
    }
    std::string text = RepeatToSize(corpus, size);
    int32_t middle = int32_t(text.size()) / 2;
    if (crlf) {
        // The LF document converted, the edit at the same place.
        middle = int32_t(CrLfOffset(text, size_t(middle)));
        text = WithCrLf(text);
    }
    return Keystrokes(make::CreateMakeLexer(), std::move(text), middle, atWindowTop ? 0 : 2048, 4096, count);
}

/// Keystrokes inside a DESCRIPTION string in the middle of a generated module of `size`
/// bytes, each restyled in a window of 4000 bytes that shows it 2000 bytes down (or on its
/// first line).
int MibKeystrokes(bool atWindowTop, size_t size, int count, bool crlf) {
    std::string text = GeneratedModule(size);
    if (crlf)
        text = WithCrLf(text);
    const int32_t position = MiddleOfADescription(text);
    return Keystrokes(mib::CreateMibLexer(), std::move(text), position, atWindowTop ? 0 : 2000, 4000, count);
}

}  // namespace

int main(int argc, char **argv) {
    const bool crlf = argc > 1 && std::strcmp(argv[1], "--crlf") == 0;
    if (crlf) {
        argv[1] = argv[0];
        argv++;
        argc--;
    }
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: lex_once [--crlf] make|mib|floor-make|floor-mib [BYTES]\n"
            "       lex_once [--crlf] keystroke-make|keystroke-top-make|keystroke-mib|keystroke-top-mib "
            "[BYTES [COUNT]]\n");
        return 2;
    }
    const std::string name = argv[1];
    const size_t keystrokeSize = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1 << 20;
    const int keystrokeCount = argc > 3 ? std::atoi(argv[3]) : 200;
    if (name == "keystroke-make" || name == "keystroke-top-make")
        return MakeKeystrokes(name == "keystroke-top-make", keystrokeSize, keystrokeCount, crlf);
    if (name == "keystroke-mib" || name == "keystroke-top-mib")
        return MibKeystrokes(name == "keystroke-top-mib", keystrokeSize, keystrokeCount, crlf);
    const bool floor = name.rfind("floor-", 0) == 0;
    const std::string language = floor ? name.substr(6) : name;
    if (language != "make" && language != "mib") {
        std::fprintf(stderr, "lex_once: unknown lexer %s\n", argv[1]);
        return 2;
    }
    std::string text = ReadCorpus(language.c_str());
    if (text.empty()) {
        std::fprintf(stderr, "lex_once: no corpus at %s/%s\n", TINTWORKS_CORPUS_DIR, language.c_str());
        return 1;
    }
    if (crlf)
        text = WithCrLf(text);
    if (argc > 2)
        text = RepeatToSize(text, size_t(std::strtoull(argv[2], nullptr, 10)));
    MemoryDocument document(text);
    ILexer *lexer = nullptr;
    if (floor)
        lexer = new FloorLexer();
    else
        lexer = language == "make" ? make::CreateMakeLexer() : mib::CreateMibLexer();
    lexer->PropertySet("fold", "1");
    lexer->Lex(0, document.Length(), 0, &document);
    lexer->Release();
    std::printf("%s: %d bytes\n", name.c_str(), document.Length());
    return 0;
}
