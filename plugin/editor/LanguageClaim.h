// Files that our lexers are for reach them by name: a Makefile or a MIB module that the
// editor opened in its own Makefile language or as plain text is switched to Make or Mib,
// once, when it is first shown, so that a language the user picks afterwards stays.
#pragma once

#include <cstdint>
#include <string>

#include "LexerDescriptor.h"

/// What the editor gave a buffer, as far as a claim cares.
enum class GivenLanguage { PlainText, BuiltInMakefile, Other };

/// The lexer to switch a buffer with this path (UTF-8, folders split by '\' or '/') to, or
/// null: only plain text and the built-in Makefile language are taken over, never another
/// plug-in's or a user-defined language.
const LexerDescriptor *ClaimedLexer(const std::string &path, GivenLanguage given);

#if defined(_WIN32)
#include <windows.h>

/// NPPN_FILEOPENED: the buffer is decided when it is the current one, else when first shown.
void ClaimOnFileOpened(HWND host, uintptr_t buffer);
/// NPPN_BUFFERACTIVATED: the first activation of a buffer decides it.
void ClaimOnBufferActivated(HWND host, uintptr_t buffer);
#endif
