// What a document defines, as plain data: each lexer fills it from its own reading of the
// text, and every front end (the command, the editor's panel, navigation, tips, checks) draws
// from it. An outline only reads text; it never changes what the editor receives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// One thing the document defines or holds: a rule's target, a variable, a macro, an include,
/// a conditional; a module, an import, a definition. Scope is an index, so a tree is drawn
/// from the list.
struct OutlineEntry {
    uint8_t kind = 0;       // the lexer's own enumeration, named by Outline::kindNames
    uint32_t flags = 0;     // the lexer's own bits
    int32_t scope = -1;     // index of the enclosing entry in Outline::entries, -1 at the top
    int32_t line = 0;       // 0-based line of the name
    int32_t position = 0;   // byte offset of the name in the document
    int32_t length = 0;     // bytes of the name
    std::string name;       // as written
    std::string operation;  // what joins the name to its detail, as written: ":=", "::", or none
    std::string detail;     // what the kind adds, as written: prerequisites, a value, an OID value
};

/// The name of one bit of OutlineEntry::flags, for front ends that show the flags.
struct OutlineFlagName {
    uint32_t bit;
    const char *name;
};

/// The outline of one document, entries in the order of the text.
struct Outline {
    std::vector<OutlineEntry> entries;
    /// The lexer's names of its kinds, indexed by OutlineEntry::kind ("target", "variable", ...).
    const char *const *kindNames = nullptr;
    int32_t kindCount = 0;
    /// The lexer's names of its flag bits ("override", "double-colon", ...).
    const OutlineFlagName *flagNames = nullptr;
    int32_t flagNameCount = 0;

    const char *KindName(const OutlineEntry &entry) const {
        return entry.kind < kindCount ? kindNames[entry.kind] : "";
    }
};

/// How a lexer computes its outline from a document's whole text.
using OutlineFunction = Outline (*)(std::string_view text);
