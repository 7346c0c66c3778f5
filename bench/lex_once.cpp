// One whole-document Lex of a corpus, for instruction counts under callgrind:
//   valgrind --tool=callgrind --toggle-collect='PluginLexer::Lex*' build/bench/lex_once make
// counts only the styling call. LEXER is make, mib, or floor-make / floor-mib (the accessor
// floor over the same text); BYTES repeats the corpus up to that size (default: once).
// keystroke-make and keystroke-top-make BYTES [COUNT] instead style the document, then make
// COUNT keystrokes (default 200) as make_bench's BM_MakeKeystroke and
// BM_MakeKeystrokeAtWindowTop do: the count of a run with COUNT 0 taken from one with 200,
// divided by 200, is the cost of one keystroke's restyle.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CorpusText.h"
#include "EditorSession.h"
#include "FloorLexer.h"
#include "MemoryDocument.h"
#include "make/MakeLexer.h"
#include "mib/MibLexer.h"

namespace {

/// Keystrokes in the middle of the Make corpus repeated to `size` bytes, each restyled in a
/// 4 KB window from the edited line on (or with the edit on the window's first line).
int Keystrokes(bool atWindowTop, size_t size, int count) {
    const std::string corpus = ReadCorpus("make");
    if (corpus.empty()) {
        std::fprintf(stderr, "lex_once: no corpus at %s/make\n", TINTWORKS_CORPUS_DIR);
        return 1;
    }
    EditorSession session(make::CreateMakeLexer(), RepeatToSize(corpus, size));
    session.StyleAll();
    const int32_t middle = session.Document().Length() / 2;
    for (int i = 0; i < count; i++) {
        if (i % 2)
            session.Delete(middle, 1);
        else
            session.Insert(middle, "x");
        session.ShowWindow(middle - (atWindowTop ? 0 : 2048), 4096);
    }
    std::printf("%d keystrokes in %d bytes\n", count, session.Document().Length());
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lex_once make|mib|floor-make|floor-mib [BYTES]\n");
        return 2;
    }
    const std::string name = argv[1];
    if (name == "keystroke-make" || name == "keystroke-top-make")
        return Keystrokes(name == "keystroke-top-make",
                          argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1 << 20,
                          argc > 3 ? std::atoi(argv[3]) : 200);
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
