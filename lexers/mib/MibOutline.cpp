/*
 * Flattens a parsed MIB record into one list of outline entries, each module followed by its
 * imports and then its definitions, which point back to it by index.
 */
#include "MibOutline.h"

#include <utility>

namespace mib {

namespace {

// The kind is tested first, so a trap never shows its OID text or syntax; for other kinds the
// syntax is the fallback when no OID text was read.
std::string DetailOf(const MibDefinition &definition) {
    if (definition.kind == KindTrapType)
        return "ENTERPRISE " + definition.enterprise +
               (definition.trapNumber >= 0 ? " ::= " + std::to_string(definition.trapNumber) : std::string());
    // A negative trap number leaves out the " ::= " part; enterprise "snmp" with number 3 gives
    // "ENTERPRISE snmp ::= 3".
    if (!definition.oidText.empty())
        return definition.oidText;
    return definition.syntax;
}

}  // namespace

Outline OutlineOfRecord(const MibRecord &record) {
    Outline outline;
    outline.kindNames = mibKindNames;
    outline.kindCount = mibKindCount;
    for (const MibModule &module : record.modules) {
        // Taken before the module's own entry is pushed, so it is that entry's index: after a
        // first module with two imports and three definitions, the second module's scope is 6.
        const int32_t scope = int32_t(outline.entries.size());
        OutlineEntry head;
        head.kind = KindModule;
        head.line = module.line;
        head.position = module.position;
        head.length = module.length;
        head.name = module.name;
        outline.entries.push_back(std::move(head));
        for (const MibImport &import : module.imports) {
            OutlineEntry entry;
            entry.kind = KindImport;
            entry.scope = scope;
            entry.line = import.line;
            entry.position = import.position;
            // The length is the symbol's size in bytes.
            entry.length = int32_t(import.symbol.size());
            entry.name = import.symbol;
            entry.detail = import.module;
            outline.entries.push_back(std::move(entry));
        }
        for (const MibDefinition &definition : module.definitions) {
            OutlineEntry entry;
            entry.kind = definition.kind;
            entry.scope = scope;
            entry.line = definition.line;
            entry.position = definition.position;
            entry.length = definition.length;
            entry.name = definition.name;
            entry.detail = DetailOf(definition);
            outline.entries.push_back(std::move(entry));
        }
    }
    return outline;
}

Outline OutlineOf(std::string_view text) {
    return OutlineOfRecord(ReadMibRecord(text));
}

}  // namespace mib
