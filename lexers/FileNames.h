// Which lexer a file's name says it is for, from the descriptors' names, extensions and name
// parts: one answer for the command and for the editor plug-in.
#pragma once

#include <string>

#include "LexerDescriptor.h"

/// The lexer that the file name `name` (the last path component alone) implies, or null
/// when the name decides nothing.
const LexerDescriptor *LexerForFileName(const std::string &name);
