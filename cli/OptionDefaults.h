// The default values of the lexers' options, for listings.
#pragma once

#include "Language.h"

/// The default value of option `name` of `language`'s lexer, or null when it is not known.
/// The lexer interface reports names, types and descriptions but no values, so the
/// listing takes the defaults from here.
const char *OptionDefault(Language language, const char *name);
