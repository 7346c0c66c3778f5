// One named option of a lexer object.
#pragma once

#include <cstdint>

/// A named option: its texts, where its value lives in the lexer object and its type
/// (0 boolean, 1 integer, 2 string). Options form a list owned by the lexer.
struct LexerOption {
    const char *name;
    const char *description;
    /// Byte offset of the value from the lexer's first member; also names the option
    /// to OnOptionChanged.
    int32_t valueOffset;
    int32_t type;
    LexerOption *next;
};
