#include "LexerCatalogue.h"

#include "BoundedCopy.h"
#include "LexerList.h"
#if defined(TINTWORKS_FIFTH_INTERFACE)
#include "Lexer5Catalogue.h"
#endif

static_assert(sizeof(StatusTextUnit) == 2, "status texts are UTF-16");

namespace {

bool InCatalogue(unsigned int index) {
    return index < static_cast<unsigned int>(lexerCount);
}

}  // namespace

int TW_LEXER_CALL GetLexerCount() {
    return int(lexerCount);
}

void TW_LEXER_CALL GetLexerName(unsigned int index, char *name, int bufferLength) {
    if (InCatalogue(index))
        BoundedCopy(name, bufferLength, lexerList[index]->name);
}

void TW_LEXER_CALL GetLexerStatusText(unsigned int index, StatusTextUnit *text, int bufferLength) {
    if (InCatalogue(index))
        BoundedCopy(text, bufferLength, lexerList[index]->statusText);
}

CatalogueFactory TW_LEXER_CALL GetLexerFactory(unsigned int index) {
#if defined(TINTWORKS_FIFTH_INTERFACE)
    return InCatalogue(index) && index < unsigned(lexer5Count) ? lexer5Factories[index] : nullptr;
#else
    return InCatalogue(index) ? lexerList[index]->create : nullptr;
#endif
}
