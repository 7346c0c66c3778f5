// The body every lexer fuzzer shares: decode an editing session and replay it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SessionScript.h"

/// Replays the input as a session for the lexer and stops the run on the first fault.
inline int FuzzSession(const LexerRules &rules, const uint8_t *data, size_t size) {
    // The option names are the lexer's own; one object to ask is enough for the run.
    static const std::string names = [&rules] {
        ILexer *lexer = rules.create();
        const char *text = lexer ? lexer->PropertyNames() : nullptr;
        std::string copy = text ? text : "";
        if (lexer)
            lexer->Release();
        return copy;
    }();
    const SessionScript script = DecodeScript(data, size, names.c_str());
    const std::string fault = PlayScript(rules, script);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
