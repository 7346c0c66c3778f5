// How the library's entry points are declared and exported.
#pragma once

#include "LexerCall.h"

// The host's plug-in functions use the C calling convention.
#if defined(_WIN32)
#define TW_HOST_CALL __cdecl
#else
#define TW_HOST_CALL
#endif

// The external-lexer functions use the editing component's convention: __stdcall on
// 32-bit Windows, like the lexer objects' operations.
#define TW_LEXER_CALL TW_METHOD

// Windows exports go through tintworks.def under their plain names. Elsewhere the library
// is built with hidden visibility and only what carries this mark is exported.
#if defined(_WIN32)
#define TW_EXPORT
#else
#define TW_EXPORT __attribute__((visibility("default")))
#endif
