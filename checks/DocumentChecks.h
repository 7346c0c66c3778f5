// The checks of a document in the language a lexer reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Finding.h"
#include "LexerDescriptor.h"

namespace mibdb {
class ModuleIndex;
}

/// What checks may read beside the document itself.
struct CheckContext {
    /// The document's own path, or empty: its folder is searched first for imported MIB modules.
    std::string documentPath;
    /// Further folders to search for MIB modules, in order, before those of SMIPATH.
    std::vector<std::string> mibPath;
    /// The modules to look imports up in, kept by the caller between checks; when null, an
    /// index of the folders above is made for the one check.
    mibdb::ModuleIndex *modules = nullptr;
};

/// Whether the lexer's language has checks.
bool HasChecks(const LexerDescriptor &lexer);

/// The problems of `text` read as the lexer's language; none for a language without checks.
std::vector<Finding> CheckDocument(const LexerDescriptor &lexer, std::string_view text,
                                   const CheckContext &settings);
