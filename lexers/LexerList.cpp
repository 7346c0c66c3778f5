/*
 * Expands the catalogue macro into the descriptor table and searches that table by name.
 */
#include "LexerList.h"

#include <cstring>

#define TINTWORKS_DESCRIPTOR_ADDRESS(space) &space::descriptor,
const LexerDescriptor *const lexerList[lexerCount] = {TINTWORKS_LEXERS(TINTWORKS_DESCRIPTOR_ADDRESS)};

const LexerDescriptor *FindLexer(const char *name) {
    // std::strcmp needs a real string, so a null name returns early.
    if (!name)
        return nullptr;
    for (const LexerDescriptor *lexer : lexerList) {
        if (std::strcmp(lexer->name, name) == 0)
            return lexer;
    }
    return nullptr;
}
