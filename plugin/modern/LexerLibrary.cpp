/*
 * Exports the functions hosts call on a lexer library; apart from CreateLexer they give fixed
 * answers or ignore their arguments.
 */
#include "LexerLibrary.h"

#include "Lexer5Catalogue.h"

ILexer5 *TW_LEXER_CALL CreateLexer(const char *name) {
    return CreateLexer5ByName(name);
}

const char *TW_LEXER_CALL GetNameSpace() {
    return "tintworks";
}

const char *TW_LEXER_CALL GetLibraryPropertyNames() {
    return "";
}

void TW_LEXER_CALL SetLibraryProperty(const char *, const char *) {}

const char *TW_LEXER_CALL LexerNameFromID(int) {
    return nullptr;
}
