// The external-lexer functions: how many lexers the library has, their names, status
// texts and factories.
#pragma once

#include "ILexer.h"
#include "PluginExport.h"

// tintworks5.dll, built from the same sources for editor releases that take the fifth
// lexer interface, hands out adapters of that interface instead of the version-0 objects.
#if defined(TINTWORKS_FIFTH_INTERFACE)
#include "ILexer5.h"
typedef Lexer5FactoryFunction CatalogueFactory;
#else
typedef LexerFactoryFunction CatalogueFactory;
#endif

/// One UTF-16 unit of a status text, in the type the host's declarations use.
#if defined(_WIN32)
typedef wchar_t StatusTextUnit;
#else
typedef char16_t StatusTextUnit;
#endif

// Indexes are unsigned so that a negative index is out of range like any other.
extern "C" {
/// The number of lexers in the catalogue.
TW_EXPORT int TW_LEXER_CALL GetLexerCount();
/// Copies the name of lexer `index` into `name` with the bounded copy; an unknown index
/// leaves the buffer untouched.
TW_EXPORT void TW_LEXER_CALL GetLexerName(unsigned int index, char *name, int bufferLength);
/// Copies the status text of lexer `index` (UTF-16, `bufferLength` units) with the bounded
/// copy; an unknown index leaves the buffer untouched.
TW_EXPORT void TW_LEXER_CALL GetLexerStatusText(unsigned int index, StatusTextUnit *text, int bufferLength);
/// The factory of lexer `index`, or null for an unknown index.
TW_EXPORT CatalogueFactory TW_LEXER_CALL GetLexerFactory(unsigned int index);
}
