/*
 * Picks a document's checks by comparing the lexer's name, case and all, with the languages that
 * have them.
 */
#include "DocumentChecks.h"

#include <cstring>

#include "MakeChecks.h"
#include "MibChecks.h"

bool HasChecks(const LexerDescriptor &lexer) {
    // These names must match the branches of CheckDocument, or the two disagree.
    return std::strcmp(lexer.name, "Make") == 0 || std::strcmp(lexer.name, "Mib") == 0;
}

std::vector<Finding> CheckDocument(const LexerDescriptor &lexer, std::string_view text,
                                   const CheckContext &settings) {
    if (std::strcmp(lexer.name, "Make") == 0)
        return MakeChecks(text);
    if (std::strcmp(lexer.name, "Mib") == 0)
        return MibChecks(text, settings);
    return {};
}
