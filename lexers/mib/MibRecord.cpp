/*
 * Names the definition kinds and finds a module's definitions and imports by linear scan,
 * returning pointers into its vectors that adding elements may invalidate.
 */
#include "MibRecord.h"

namespace mib {

// ORDER: MibKind.
const char *const mibKindNames[mibKindCount] = {
    "module",
    "import",
    "OBJECT-TYPE",
    "OBJECT-IDENTIFIER",
    "MODULE-IDENTITY",
    "OBJECT-IDENTITY",
    "NOTIFICATION-TYPE",
    "TRAP-TYPE",
    "OBJECT-GROUP",
    "NOTIFICATION-GROUP",
    "MODULE-COMPLIANCE",
    "AGENT-CAPABILITIES",
    "TEXTUAL-CONVENTION",
    "type",
    "MACRO",
    "arc",
};
static_assert(sizeof(mibKindNames) / sizeof(mibKindNames[0]) == mibKindCount, "a name for every MibKind");

bool HasOidValue(MibKind kind) {
    // Relies on MibKind's order: 2 to 11 count, while KindArc, 15, lies past the types and macros
    // and needs its own test.
    return (kind >= KindObjectType && kind <= KindAgentCapabilities) || kind == KindArc;
}

const MibDefinition *MibModule::Find(std::string_view wanted) const {
    const MibDefinition *arc = nullptr;
    for (const MibDefinition &definition : definitions) {
        if (definition.name != wanted)
            continue;
        if (definition.kind != KindArc)
            return &definition;
        // Keeps the first arc but scans on, since a definition proper of that name may come later.
        if (!arc)
            arc = &definition;
    }
    return arc;
}

const MibImport *MibModule::ImportOf(std::string_view symbol) const {
    for (const MibImport &import : imports) {
        // A symbol imported twice gives its first entry.
        if (import.symbol == symbol)
            return &import;
    }
    return nullptr;
}

}  // namespace mib
