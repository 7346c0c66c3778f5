// The external-lexer functions: how many lexers the library has, their names, status
// texts and factories.
#pragma once

#include "FactoryInterface.h"
#include "ILexer.h"
#include "PluginExport.h"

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
/// The factory of lexer `index`, or null for an unknown index. Its objects serve the first
/// interface unless ServeFactoryInterface chose the fifth; a Lexer5FactoryFunction then.
TW_EXPORT LexerFactoryFunction TW_LEXER_CALL GetLexerFactory(unsigned int index);
}

/// Chooses the interface of the objects that GetLexerFactory's factories make from now on;
/// the first until a host has said otherwise.
void ServeFactoryInterface(FactoryInterface served);
