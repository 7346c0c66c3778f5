// One named option of a lexer object.
#pragma once

#include <cstdint>
#include <string>

class PluginLexer;

/// A named option: its texts, the member of the lexer object that holds its value, its
/// type (0 boolean, 1 integer, 2 string, from the member's type) and the member function
/// to call after its value changed. Options form a list owned by the lexer.
struct LexerOption {
    const char *name;
    const char *description;
    int32_t type;
    // Exactly one is set, the one of `type`.
    bool PluginLexer::*flag;
    int32_t PluginLexer::*number;
    std::string PluginLexer::*text;
    void (PluginLexer::*onChange)();  // may be null
    LexerOption *next;
};
