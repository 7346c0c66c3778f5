/*
 * Creates adapters from the lexer list, through factories without arguments or by name.
 */
#include "Lexer5Catalogue.h"

#include "Lexer5Adapter.h"

// Without captures, each lambda converts to a plain function pointer.
#define TINTWORKS_LEXER5_FACTORY(space) [] { return Lexer5Adapter::Create(space::descriptor); },
const Lexer5FactoryFunction lexer5Factories[lexer5Count] = {TINTWORKS_LEXERS(TINTWORKS_LEXER5_FACTORY)};

ILexer5 *CreateLexer5ByName(const char *name) {
    const LexerDescriptor *descriptor = FindLexer(name);
    return descriptor ? Lexer5Adapter::Create(*descriptor) : nullptr;
}
