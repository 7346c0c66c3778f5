// The lexers of this package as hosts of the fifth lexer interface create them.
#pragma once

#include <cstdint>

#include "ILexer5.h"

/// One lexer of the package: the name hosts ask for and the factory of its adapter.
struct Lexer5Row {
    const char *name;
    Lexer5FactoryFunction factory;
};

/// Makes a Make lexer served through the fifth interface; null when it cannot be made.
ILexer5 *CreateMakeLexer5();
/// Makes a Mib lexer served through the fifth interface; null when it cannot be made.
ILexer5 *CreateMibLexer5();

constexpr int32_t lexer5Count = 2;
/// In the order of the package's lexer catalogue: "Make", then "Mib".
extern const Lexer5Row lexer5Catalogue[lexer5Count];

/// A new adapter for the lexer called `name` (byte for byte), or null for any other name.
ILexer5 *CreateLexer5ByName(const char *name);
