// The library protocol through which current hosts load lexer libraries and create
// lexers by name.
#pragma once

#include "ILexer5.h"
#include "PluginExport.h"

extern "C" {
/// A new lexer of the fifth interface for "Make" or "Mib" (byte for byte), else null.
TW_EXPORT ILexer5 *TW_LEXER_CALL CreateLexer(const char *name);
/// The prefix hosts may put before our lexer names to tell them from others: "tintworks".
TW_EXPORT const char *TW_LEXER_CALL GetNameSpace();
/// The library's own settings, each followed by a line feed: there are none.
TW_EXPORT const char *TW_LEXER_CALL GetLibraryPropertyNames();
/// Takes a library setting; with none defined, every key is ignored.
TW_EXPORT void TW_LEXER_CALL SetLibraryProperty(const char *key, const char *value);
/// The name of the lexer with a number of the component's own: our lexers have none, so
/// every identifier answers null.
TW_EXPORT const char *TW_LEXER_CALL LexerNameFromID(int identifier);
}
