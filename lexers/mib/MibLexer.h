// The Mib lexer object (placeholder until the lexer lands: styles everything as 0).
#pragma once

#include "ILexer.h"

/// Makes a new Mib lexer object; the caller ends it with Release.
ILexer *CreateMibLexer();
