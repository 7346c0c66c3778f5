// The lexers of this package as hosts of the fifth lexer interface create them.
#pragma once

#include <cstdint>

#include "ILexer5.h"
#include "LexerList.h"

constexpr int32_t lexer5Count = lexerCount;
/// A factory per lexer in the order of the lexer list, for a catalogue that hands out
/// factories without arguments; each answers null when it cannot make the adapter.
extern const Lexer5FactoryFunction lexer5Factories[lexer5Count];

/// A new adapter for the lexer called `name` (byte for byte), or null for any other name.
ILexer5 *CreateLexer5ByName(const char *name);
