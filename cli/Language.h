// The languages the command highlights and how a file name picks one.
#pragma once

#include <string>

#include "ILexer.h"

/// A language with its own lexer; None when nothing decided one.
enum class Language { None = 0, Make = 1, Mib = 2 };

/// "make" or "mib": the name used by --lexer, in listings and as the HTML class prefix.
const char *LanguageName(Language language);

/// The language called `name` on the command line ("make" or "mib"), or None.
Language LanguageFromName(const std::string &name);

/// The language that a file name implies, or None when the name decides nothing.
/// Only the last path component counts.
Language LanguageFromFileName(const std::string &path);

/// A new lexer object for `language` from its factory; the caller ends it with Release.
ILexer *CreateLexer(Language language);
