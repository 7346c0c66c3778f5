// One whole-document Lex of a corpus, for instruction counts under callgrind:
//   valgrind --tool=callgrind --toggle-collect='PluginLexer::Lex*' build/bench/lex_once make
// counts only the styling call. LEXER is make, mib, or floor-make / floor-mib (the accessor
// floor over the same text); BYTES repeats the corpus up to that size (default: once).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CorpusText.h"
#include "FloorLexer.h"
#include "MemoryDocument.h"
#include "make/MakeLexer.h"
#include "mib/MibLexer.h"

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lex_once make|mib|floor-make|floor-mib [BYTES]\n");
        return 2;
    }
    const std::string name = argv[1];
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
