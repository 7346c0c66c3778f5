#include "LexerCatalogue.h"

#include "BoundedCopy.h"
#include "make/MakeLexer.h"
#include "mib/MibLexer.h"
#if defined(TINTWORKS_FIFTH_INTERFACE)
#include "Lexer5Catalogue.h"
#endif

static_assert(sizeof(StatusTextUnit) == 2, "status texts are UTF-16");

namespace {

/// One lexer that the library offers.
struct CatalogueEntry {
    const char *name;
    const char16_t *statusText;
    CatalogueFactory factory;
};

constexpr unsigned int lexerCount = 2;

#if defined(TINTWORKS_FIFTH_INTERFACE)
constexpr CatalogueFactory makeFactory = CreateMakeLexer5;
constexpr CatalogueFactory mibFactory = CreateMibLexer5;
#else
constexpr CatalogueFactory makeFactory = make::CreateMakeLexer;
constexpr CatalogueFactory mibFactory = mib::CreateMibLexer;
#endif

const CatalogueEntry lexerCatalogue[lexerCount] = {
    {"Make", u"Makefile (tintworks plugin)", makeFactory},
    {"Mib", u"MIB/ASN.1 (tintworks plugin)", mibFactory},
};
static_assert(sizeof(lexerCatalogue) / sizeof(lexerCatalogue[0]) == lexerCount, "one row per lexer");

}  // namespace

int TW_LEXER_CALL GetLexerCount() {
    return int(lexerCount);
}

void TW_LEXER_CALL GetLexerName(unsigned int index, char *name, int bufferLength) {
    if (index < lexerCount)
        BoundedCopy(name, bufferLength, lexerCatalogue[index].name);
}

void TW_LEXER_CALL GetLexerStatusText(unsigned int index, StatusTextUnit *text, int bufferLength) {
    if (index < lexerCount)
        BoundedCopy(text, bufferLength, lexerCatalogue[index].statusText);
}

CatalogueFactory TW_LEXER_CALL GetLexerFactory(unsigned int index) {
    return index < lexerCount ? lexerCatalogue[index].factory : nullptr;
}
