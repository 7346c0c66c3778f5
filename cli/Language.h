// The lexers the command highlights, by the names it gives them, and how a file name
// picks one.
#pragma once

#include <string>

#include "LexerDescriptor.h"

/// "make" or "mib": the lexer's catalogue name in lower case. It is what --lexer takes,
/// what listings show and what the HTML classes begin with.
std::string CommandName(const LexerDescriptor &lexer);

/// The lexer called `name` on the command line, or null.
const LexerDescriptor *LexerFromCommandName(const std::string &name);

/// Every lexer's command name in catalogue order, each after `prefix`: "make or mib".
std::string CommandNameChoices(const std::string &prefix);

/// The lexer that a file name implies, or null when the name decides nothing. Only the
/// last path component counts.
const LexerDescriptor *LexerFromFileName(const std::string &path);
