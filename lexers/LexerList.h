// Every lexer of the package, in the order of its catalogue.
#pragma once

#include <cstdint>

#include "LexerDescriptor.h"

// ORDER: the catalogue's. A lexer is a folder under lexers/ whose namespace defines
// `descriptor`; adding one is adding that folder and its line here. Tables that need one
// entry per lexer expand this list.
#define TINTWORKS_LEXERS(LEXER) \
    LEXER(make)                 \
    LEXER(mib)

#define TINTWORKS_DECLARE_DESCRIPTOR(space)  \
    namespace space {                        \
    extern const LexerDescriptor descriptor; \
    }
TINTWORKS_LEXERS(TINTWORKS_DECLARE_DESCRIPTOR)
#undef TINTWORKS_DECLARE_DESCRIPTOR

#define TINTWORKS_COUNT_LEXER(space) +1
constexpr int32_t lexerCount = 0 TINTWORKS_LEXERS(TINTWORKS_COUNT_LEXER);
#undef TINTWORKS_COUNT_LEXER

/// The descriptors, in catalogue order.
extern const LexerDescriptor *const lexerList[lexerCount];

/// The lexer whose catalogue name is `name` byte for byte, or null.
const LexerDescriptor *FindLexer(const char *name);
