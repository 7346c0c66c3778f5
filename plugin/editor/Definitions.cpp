/*
 * Finds where a name in a Makefile is defined by classifying the text at the position and then
 * searching the outline for a matching entry. An include line is answered from its own text,
 * without the outline, as a path joined to the Makefile's folder. Where nothing can be found, the
 * result carries a sentence for the user in place of a position.
 */
#include "Definitions.h"

#include <cstring>

#include "MakeReferences.h"

// Kinds are compared by their text, and the scan runs in outline order, so a name defined twice
// gives its earlier entry.
const OutlineEntry *FindEntry(const Outline &outline, const char *kind, std::string_view name) {
    for (const OutlineEntry &entry : outline.entries) {
        if (entry.name == name && std::strcmp(outline.KindName(entry), kind) == 0)
            return &entry;
    }
    return nullptr;
}

std::string JoinPath(const std::string &folder, const std::string &file) {
    const bool absolute =
        (!file.empty() && (file[0] == '/' || file[0] == '\\')) || (file.size() > 1 && file[1] == ':');
    // A drive letter counts as absolute even without a slash after it.
    if (absolute || folder.empty())
        return file;
    // One backslash anywhere in the folder selects backslashes: "C:\src" and "inc/a.mk" give
    // "C:\src\inc\a.mk".
    const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
    std::string joined = folder;
    if (joined.back() != '/' && joined.back() != '\\')
        joined += separator;
    for (char c : file)
        joined += (c == '/' || c == '\\') ? separator : c;
    return joined;
}

namespace {

DefinitionPlace At(const OutlineEntry &entry) {
    DefinitionPlace place;
    place.found = true;
    place.line = entry.line;
    place.position = entry.position;
    return place;
}

DefinitionPlace Nothing(std::string reason) {
    DefinitionPlace place;
    place.reason = std::move(reason);
    return place;
}

}  // namespace

DefinitionPlace MakeDefinitionAt(std::string_view text, const Outline &outline, int32_t position,
                                 const std::string &folder) {
    const MakeReference reference = MakeReferenceAt(text, position);
    switch (reference.kind) {
        case MakeReference::None:
            return Nothing("Nothing to go to here");
        case MakeReference::Automatic:
            return Nothing("$" + reference.name + " is an automatic variable: make sets it for each rule");
        case MakeReference::Included: {
            // A variable or wildcard in the name leaves no single path to open.
            if (reference.name.find('$') != std::string::npos ||
                reference.name.find('*') != std::string::npos)
                return Nothing(reference.name + " is only known when make runs");
            // The position stays -1 because the offset belongs to another file; whether that file
            // exists is not checked here.
            DefinitionPlace place;
            place.found = true;
            place.file = JoinPath(folder, reference.name);
            place.line = 0;
            return place;
        }
        case MakeReference::Variable:
            if (const OutlineEntry *entry = FindEntry(outline, "variable", reference.name))
                return At(*entry);
            if (const OutlineEntry *entry = FindEntry(outline, "macro", reference.name))
                return At(*entry);
            return Nothing("No definition of " + reference.name + " in this Makefile");
        case MakeReference::Word:
            break;
    }
    // The order decides when a name has several meanings: a bare word that is both a target and a
    // variable goes to the rule.
    for (const char *kind : {"target", "variable", "macro"}) {
        if (const OutlineEntry *entry = FindEntry(outline, kind, reference.name))
            return At(*entry);
    }
    return Nothing("No rule or definition of " + reference.name + " in this Makefile");
}
