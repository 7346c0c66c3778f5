#include "Lexer5Catalogue.h"

#include "Lexer5Adapter.h"
#include "LexerList.h"
#include "make/MakeKinds.h"
#include "mib/MibKinds.h"

ILexer5 *CreateMakeLexer5() {
    return Lexer5Adapter::Create(make::descriptor);
}

ILexer5 *CreateMibLexer5() {
    return Lexer5Adapter::Create(mib::descriptor);
}

const Lexer5FactoryFunction lexer5Factories[lexer5Count] = {CreateMakeLexer5, CreateMibLexer5};

ILexer5 *CreateLexer5ByName(const char *name) {
    const LexerDescriptor *descriptor = FindLexer(name);
    return descriptor ? Lexer5Adapter::Create(*descriptor) : nullptr;
}
