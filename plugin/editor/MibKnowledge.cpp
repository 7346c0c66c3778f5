/*
 * Answers three questions about a parsed MIB file: its outline, the tip for a name, and where that
 * name is defined. The tip and the definition start alike: NameAt takes the name from the text,
 * ModuleAt picks the module around it, and the resolver looks the name up from that module, so the
 * same name can mean different things in two modules of one file. The outline needs no text and
 * walks the record's modules, with the resolver supplying OIDs. The record must belong to the text
 * passed along with it, since positions are compared between the two.
 */
#include "MibKnowledge.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// The name whose bytes include `position`, or empty.
std::string_view NameAt(std::string_view text, int32_t position) {
    if (position < 0 || size_t(position) >= text.size() || !IsNameByte(text[size_t(position)]))
        return std::string_view();
    size_t start = size_t(position);
    while (start > 0 && IsNameByte(text[start - 1]))
        start--;
    size_t end = size_t(position) + 1;
    while (end < text.size() && IsNameByte(text[end]))
        end++;
    // A comment's "--" is no part of a name.
    const std::string_view name = text.substr(start, end - start);
    // A run that starts with a digit or a hyphen is no name, so an arc number such as 12 or the
    // dashes that open a comment give nothing.
    return IsLetter(name[0]) ? name : std::string_view();
}

/// The module of `record` that holds `position`: the last that starts at or before it.
const mib::MibModule *ModuleAt(const mib::MibRecord &record, int32_t position) {
    // With modules at 10 and 500, position 300 is in the first and 500 in the second. Position 5,
    // before both, still gets the first, so null comes back just for a record without modules.
    // This relies on the modules being in text order.
    const mib::MibModule *holder = nullptr;
    for (const mib::MibModule &module : record.modules) {
        if (module.position <= position || !holder)
            holder = &module;
    }
    return holder;
}

/// The number of a definition's last arc, when its value names one.
bool LastArc(const mib::MibDefinition &definition, uint32_t &arc) {
    // A trap's number stands in its own field, negative when there is none. Otherwise the last
    // component counts, and a value needs at least two: "{ ifEntry 2 }" gives 2, while a lone
    // component gives no arc.
    if (definition.kind == mib::KindTrapType) {
        arc = uint32_t(definition.trapNumber);
        return definition.trapNumber >= 0;
    }
    if (definition.oid.size() < 2 || !definition.oid.back().numbered)
        return false;
    arc = definition.oid.back().number;
    return true;
}

/// The name a definition's value hangs under: its first component, a TRAP-TYPE's ENTERPRISE.
std::string ParentOf(const mib::MibDefinition &definition) {
    // For "{ ifEntry 2 }" this is ifEntry. An empty result, as for a value that starts with a bare
    // number, makes the node a root of the tree.
    if (definition.kind == mib::KindTrapType)
        return definition.enterprise;
    return definition.oid.empty() || definition.oid[0].name.empty() ? std::string() : definition.oid[0].name;
}

std::string Label(const mib::MibDefinition &definition, const mibdb::OidResult &oid) {
    std::string label = definition.name;
    uint32_t arc = 0;
    if (LastArc(definition, arc))
        label += "(" + std::to_string(arc) + ")";
    // A definition whose OID does not resolve keeps its row, with "?" in place of the OID.
    label += oid.Known() ? "  " + oid.Text() : "  ?";
    return label;
}

OutlineRow Row(int32_t depth, std::string label, int32_t line, int32_t position) {
    OutlineRow row;
    row.depth = depth;
    row.label = std::move(label);
    row.line = line;
    row.position = position;
    return row;
}

void AddImports(const mib::MibModule &module, std::vector<OutlineRow> &rows) {
    if (module.imports.empty())
        return;
    // Headings stand for no place in the text, hence -1 for line and position.
    rows.push_back(Row(1, "Imports", -1, -1));
    // Each module imported from once, in the order first named, its symbols under it.
    std::vector<std::string> sources;
    for (const mib::MibImport &import : module.imports) {
        if (std::find(sources.begin(), sources.end(), import.module) == sources.end())
            sources.push_back(import.module);
    }
    // Imports of A from X, B from Y and C from X come out as X with A and C, then Y with B. A
    // source row has no position of its own and takes that of its first symbol.
    for (const std::string &source : sources) {
        bool first = true;
        for (const mib::MibImport &import : module.imports) {
            if (import.module != source)
                continue;
            if (first)
                rows.push_back(Row(2, source.empty() ? "(no FROM)" : source, import.line, import.position));
            first = false;
            rows.push_back(Row(3, import.symbol, import.line, import.position));
        }
    }
}

void AddTree(const mib::MibModule &module, mibdb::OidResolver &resolver, std::vector<OutlineRow> &rows) {
    // One result per definition, at the same index; the lookups below depend on that.
    const std::vector<mibdb::OidResult> oids = resolver.ResolveModule(module);
    const std::vector<mib::MibDefinition> &definitions = module.definitions;
    // Each node's children, in the order of their OIDs where known, else of the text.
    std::unordered_map<std::string, size_t> byName;
    std::vector<size_t> nodes;
    for (size_t i = 0; i < definitions.size(); i++) {
        if (!mib::HasOidValue(definitions[i].kind) || definitions[i].kind == mib::KindArc)
            continue;
        nodes.push_back(i);
        // With duplicate names emplace keeps the first, so children hang under that one; the later
        // duplicate still gets a row of its own.
        byName.emplace(definitions[i].name, i);
    }
    std::stable_sort(nodes.begin(), nodes.end(), [&](size_t a, size_t b) {
        return oids[a].Known() && oids[b].Known() ? oids[a].arcs < oids[b].arcs : false;
    });
    std::unordered_map<size_t, std::vector<size_t>> children;
    std::vector<size_t> roots;
    // The nodes are walked in sorted order, so the roots and each list of children keep that order
    // without another sort.
    for (size_t node : nodes) {
        const auto parent = byName.find(ParentOf(definitions[node]));
        // A parent that is not a node of this module, such as an imported one, makes the node a
        // root. So does a node that names itself.
        if (parent != byName.end() && parent->second != node)
            children[parent->second].push_back(node);
        else
            roots.push_back(node);
    }
    if (nodes.empty())
        return;
    rows.push_back(Row(1, "OID tree", -1, -1));
    // Depth first; a cycle of parents draws no node twice.
    std::vector<bool> drawn(definitions.size(), false);
    struct Visit {
        size_t node;
        int32_t depth;
    };
    std::vector<Visit> stack;
    // Pushed in reverse, because the stack hands back the last one first; the children below are
    // pushed the same way.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.push_back(Visit{*root, 2});
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        if (drawn[visit.node])
            continue;
        drawn[visit.node] = true;
        const mib::MibDefinition &definition = definitions[visit.node];
        rows.push_back(
            Row(visit.depth, Label(definition, oids[visit.node]), definition.line, definition.position));
        // For a leaf this adds an empty list to the map, and the loop after it does nothing.
        // Nothing else touches the map while the reference is in use.
        const std::vector<size_t> &under = children[visit.node];
        for (auto child = under.rbegin(); child != under.rend(); ++child)
            stack.push_back(Visit{*child, visit.depth + 1});
    }
}

void AddTypes(const mib::MibModule &module, std::vector<OutlineRow> &rows) {
    bool first = true;
    for (const mib::MibDefinition &definition : module.definitions) {
        if (definition.kind != mib::KindTextualConvention && definition.kind != mib::KindType &&
            definition.kind != mib::KindMacro)
            continue;
        // The heading waits for the first type, so a module without types shows no empty section.
        if (first)
            rows.push_back(Row(1, "Types", -1, -1));
        first = false;
        rows.push_back(Row(2, definition.name, definition.line, definition.position));
    }
}

/// The first line of `text` without the blanks around it, at most `limit` bytes.
std::string FirstLine(const std::string &text, size_t limit = 120) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos)
        end = text.size();
    // The byte at start is not blank, so this stops before the line is empty.
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        end--;
    std::string line = text.substr(start, end - start);
    // The dots come on top of the limit: a line of 200 bytes becomes 120 and the three dots, 123
    // in all.
    if (line.size() > limit)
        line = line.substr(0, limit) + "...";
    return line;
}

}  // namespace

// Rows are in display order and nest by depth alone: 0 for a module, 1 for its headings, 2 and
// deeper for what stands under them. A reader finds a row's parent as the nearest row above with a
// smaller depth.
std::vector<OutlineRow> MibOutlineRows(const mib::MibRecord &record, mibdb::OidResolver &resolver) {
    std::vector<OutlineRow> rows;
    for (const mib::MibModule &module : record.modules) {
        rows.push_back(
            Row(0, module.name.empty() ? "(no module header)" : module.name, module.line, module.position));
        AddImports(module, rows);
        AddTree(module, resolver, rows);
        AddTypes(module, rows);
    }
    return rows;
}

std::string MibTipAt(std::string_view text, const mib::MibRecord &record, mibdb::OidResolver &resolver,
                     int32_t position) {
    const std::string_view name = NameAt(text, position);
    const mib::MibModule *module = ModuleAt(record, position);
    if (name.empty() || !module)
        return std::string();
    // The name can be known in three ways: by a definition, as an SMI base name, or by an import
    // alone. The last still earns a tip, so that the user sees why the import leads nowhere.
    const mibdb::DefinitionOrigin origin = resolver.DefinitionOf(*module, name);
    // Only names the module knows: never keywords, types of the language or plain words.
    if (!origin.definition && !origin.smiBase && !module->ImportOf(name))
        return std::string();
    // The OID follows the name on the first line. If it is unknown, the resolver's reason stands
    // there in brackets, or the lookup's reason when the resolver gives none. A definition of a
    // kind without an OID value gets neither.
    const mibdb::OidResult oid = resolver.ResolveName(*module, name);
    std::string tip(name);
    // A type has no OID to speak of; anything else has one or says why not.
    if (oid.Known())
        tip += "  " + oid.Text();
    else if (!origin.definition || mib::HasOidValue(origin.definition->kind))
        tip += "  (" + (oid.reason.empty() ? origin.reason : oid.reason) + ")";
    // Has to come before the use of origin.definition, which may be null for a base name.
    if (origin.smiBase) {
        tip += "\nSMI base name";
        return tip;
    }
    if (!origin.definition)
        return tip;
    const mib::MibDefinition &definition = *origin.definition;
    // The module is named just when the definition comes from another one than the name was read
    // in.
    if (origin.module && origin.module != module && !origin.module->name.empty())
        tip += "  (" + origin.module->name + ")";
    // A kind beyond the table falls back to entry 0 instead of reading past its end.
    std::string facts = mib::mibKindNames[definition.kind < mib::mibKindCount ? definition.kind : 0];
    if (!definition.syntax.empty())
        facts += "  SYNTAX " + definition.syntax;
    if (!definition.maxAccess.empty())
        facts += "  MAX-ACCESS " + definition.maxAccess;
    if (!definition.status.empty())
        facts += "  STATUS " + definition.status;
    tip += "\n" + facts;
    const std::string description = FirstLine(definition.description);
    if (!description.empty())
        tip += "\n" + description;
    return tip;
}

// On failure found keeps its default and reason holds a sentence for the user; on success line and
// position are those of the definition, in the module that defines the name.
DefinitionPlace MibDefinitionAt(std::string_view text, const mib::MibRecord &record,
                                mibdb::OidResolver &resolver, int32_t position) {
    DefinitionPlace place;
    const std::string_view name = NameAt(text, position);
    const mib::MibModule *module = ModuleAt(record, position);
    if (name.empty() || !module) {
        place.reason = "Nothing to go to here";
        return place;
    }
    const mibdb::DefinitionOrigin origin = resolver.DefinitionOf(*module, name);
    if (!origin.definition) {
        // The order picks the most telling reason: a base name first, then a name this module does
        // not know, and last an import that could not be followed, with the resolver's own words
        // where it has some.
        if (origin.smiBase)
            place.reason = std::string(name) + " is an SMI base name, known without a module";
        else if (!module->ImportOf(name))
            place.reason = std::string(name) + " is neither defined nor imported in this module";
        else
            place.reason = origin.reason.empty() ? std::string(name) + " not found" : origin.reason;
        return place;
    }
    place.found = true;
    place.line = origin.definition->line;
    place.position = origin.definition->position;
    // Without a file in the origin, place.file keeps its initial value.
    if (!origin.file.empty())
        place.file = origin.file.u8string();
    return place;
}
