// Calling convention of the editing component's interface operations.
#pragma once

/// Every operation of ILexer and IDocument uses the component's convention:
/// __stdcall on 32-bit Windows, the platform default elsewhere.
#if defined(_WIN32) && !defined(_WIN64)
#define TW_METHOD __stdcall
#else
#define TW_METHOD
#endif
