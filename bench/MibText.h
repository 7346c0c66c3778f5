// Benchmark documents of the Mib lexer's benchmarks and of lex_once.
#pragma once

#include <cstdint>
#include <string>

/// A module of OBJECT-TYPE definitions up to `size` bytes, without import list: no ";"
/// anywhere.
inline std::string GeneratedModule(size_t size) {
    std::string text = "GEN-MIB DEFINITIONS ::= BEGIN\n";
    for (int i = 0; text.size() < size; i++) {
        const std::string n = std::to_string(i);
        text += "obj" + n +
                " OBJECT-TYPE\n    SYNTAX      Integer32 (0..255)\n    MAX-ACCESS  read-only\n"
                "    STATUS      current\n    DESCRIPTION\n        \"Object " +
                n + ", described in a string of a few words.\"\n    ::= { genEntry " + n + " }\n\n";
    }
    return text + "END\n";
}

/// A position inside a DESCRIPTION string near the middle of the text.
inline int32_t MiddleOfADescription(const std::string &text) {
    const size_t description = text.find("DESCRIPTION", text.size() / 2);
    const size_t quote = text.find('"', description);
    return int32_t(quote + 4);
}
