// The lexers of this package as hosts of the fifth lexer interface create them.
#pragma once

#include <cstdint>

#include "ILexer5.h"

/// Makes a Make lexer served through the fifth interface; null when it cannot be made.
ILexer5 *CreateMakeLexer5();
/// Makes a Mib lexer served through the fifth interface; null when it cannot be made.
ILexer5 *CreateMibLexer5();

constexpr int32_t lexer5Count = 2;
/// The factories in the order of the package's lexer list (LexerList.h), for a library
/// whose catalogue hands out factories without arguments.
extern const Lexer5FactoryFunction lexer5Factories[lexer5Count];

/// A new adapter for the lexer called `name` (byte for byte), or null for any other name.
ILexer5 *CreateLexer5ByName(const char *name);
