#include "LexerCatalogue.h"

#include "BoundedCopy.h"
#include "Lexer5Catalogue.h"
#include "LexerList.h"

static_assert(sizeof(StatusTextUnit) == 2, "status texts are UTF-16");
static_assert(lexer5Count == lexerCount, "an adapter factory for every lexer of the catalogue");

namespace {

bool InCatalogue(unsigned int index) {
    return index < static_cast<unsigned int>(lexerCount);
}

FactoryInterface servedInterface = FactoryInterface::First;

}  // namespace

void ServeFactoryInterface(FactoryInterface served) {
    servedInterface = served;
}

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

LexerFactoryFunction TW_LEXER_CALL GetLexerFactory(unsigned int index) {
    if (!InCatalogue(index))
        return nullptr;
    if (servedInterface == FactoryInterface::First)
        return lexerList[index]->create;
    // The host calls the factory as a function without arguments that answers an object
    // pointer, and then uses the object through the interface it expects: both factory
    // types are that function.
    return reinterpret_cast<LexerFactoryFunction>(lexer5Factories[index]);
}
