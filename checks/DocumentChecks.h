// The checks of a document in the language a lexer reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Finding.h"
#include "LexerDescriptor.h"

/// What checks may read beside the document itself.
struct CheckContext {
    /// The document's own path, or empty: its folder is searched first for imported MIB modules.
    std::string documentPath;
    /// Further folders to search for MIB modules, in order.
    std::vector<std::string> mibPath;
};

/// Whether the lexer's language has checks.
bool HasChecks(const LexerDescriptor &lexer);

/// The problems of `text` read as the lexer's language; none for a language without checks.
std::vector<Finding> CheckDocument(const LexerDescriptor &lexer, std::string_view text,
                                   const CheckContext &settings);
