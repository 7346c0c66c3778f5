// Where "Go to definition" goes from a position: plain functions over a document's text and
// outline, apart from the editor so that they are tested without one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Outline.h"

/// Where a definition is, or why there is none.
struct DefinitionPlace {
    bool found = false;
    std::string file;       // UTF-8; empty: the document itself
    int32_t line = -1;      // 0-based
    int32_t position = -1;  // byte offset in the document itself; -1 in another file
    std::string reason;     // when not found: a short sentence for the user
};

/// The definition of what stands at `position` of a Makefile: the rule of a target, the
/// first definition of a variable or macro, the file of an include line (joined to
/// `folder`, the Makefile's own, when relative).
DefinitionPlace MakeDefinitionAt(std::string_view text, const Outline &outline, int32_t position,
                                 const std::string &folder);

/// The outline's first entry of kind `kind` (a name of Outline::kindNames) named `name`, or null.
const OutlineEntry *FindEntry(const Outline &outline, const char *kind, std::string_view name);

/// `file` joined to `folder` unless it is absolute; with the folder's own separator.
std::string JoinPath(const std::string &folder, const std::string &file);
