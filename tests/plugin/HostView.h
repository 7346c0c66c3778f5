// The external-lexer functions as a host declares them when it loads the library by name:
// written apart from the library's own headers, so that a mismatch shows in the checks.
#pragma once

#include <string>
#include <vector>

#include "ILexer.h"

// The editing component calls its external-lexer functions with __stdcall on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
#define HOST_LEXER_CALL __stdcall
#else
#define HOST_LEXER_CALL
#endif

/// One UTF-16 unit as the host's declarations spell it.
#if defined(_WIN32)
typedef wchar_t HostUtf16;
#else
typedef char16_t HostUtf16;
#endif

typedef int(HOST_LEXER_CALL *GetLexerCountFunction)();
typedef void(HOST_LEXER_CALL *GetLexerNameFunction)(unsigned int index, char *name, int bufferLength);
typedef void(HOST_LEXER_CALL *GetLexerStatusTextFunction)(unsigned int index, HostUtf16 *text,
                                                          int bufferLength);
typedef LexerFactoryFunction(HOST_LEXER_CALL *GetLexerFactoryFunction)(unsigned int index);

/// The four external-lexer functions, resolved from a loaded library.
struct ExternalLexerFunctions {
    GetLexerCountFunction getLexerCount = nullptr;
    GetLexerNameFunction getLexerName = nullptr;
    GetLexerStatusTextFunction getLexerStatusText = nullptr;
    GetLexerFactoryFunction getLexerFactory = nullptr;
};

/// What went wrong, one line per fault; empty when everything held.
typedef std::vector<std::string> Failures;
