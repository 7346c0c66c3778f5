#include "LexerList.h"

#include <cstring>

// ORDER: the catalogue's. A lexer is a folder under lexers/ whose namespace defines
// `descriptor`; adding one is adding that folder and its line here.
#define TINTWORKS_LEXERS(LEXER) \
    LEXER(make)                 \
    LEXER(mib)

#define TINTWORKS_DECLARE_DESCRIPTOR(space)  \
    namespace space {                        \
    extern const LexerDescriptor descriptor; \
    }
TINTWORKS_LEXERS(TINTWORKS_DECLARE_DESCRIPTOR)

#define TINTWORKS_DESCRIPTOR_ADDRESS(space) &space::descriptor,
const LexerDescriptor *const lexerList[] = {TINTWORKS_LEXERS(TINTWORKS_DESCRIPTOR_ADDRESS)};
const int32_t lexerCount = int32_t(sizeof(lexerList) / sizeof(lexerList[0]));

const LexerDescriptor *FindLexer(const char *name) {
    if (!name)
        return nullptr;
    for (int32_t i = 0; i < lexerCount; i++) {
        if (std::strcmp(lexerList[i]->name, name) == 0)
            return lexerList[i];
    }
    return nullptr;
}
