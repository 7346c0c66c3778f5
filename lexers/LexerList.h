// Every lexer of the package, in the order of its catalogue.
#pragma once

#include <cstdint>

#include "LexerDescriptor.h"

/// The descriptors, in catalogue order (LexerList.cpp holds the list).
extern const LexerDescriptor *const lexerList[];
extern const int32_t lexerCount;

/// The lexer whose catalogue name is `name` byte for byte, or null.
const LexerDescriptor *FindLexer(const char *name);
