/*
 * Turns the bytes of one MIB file into a record with resolved OIDs and prints it as a flat
 * listing, an indented tree or JSON. ResolveMibFile fills a ResolvedMibFile first; the three
 * writers then only read it and leave its `problems` to the caller. They pair definitions with
 * results by index, so oids[m][i] must belong to definition i of module m. The listing and the
 * tree share one sort order, and the tree needs it to find all parents in a single pass.
 */
#include "MibListing.h"

#include <algorithm>
#include <cstring>

#include "JsonText.h"

namespace {

std::string LineText(int32_t line) {
    return std::to_string(line + 1);
}

// A kind at or past mibKindCount gives an empty name, which keeps the lookup from running off the
// end of the table.
const char *KindName(mib::MibKind kind) {
    return kind < mib::mibKindCount ? mib::mibKindNames[kind] : "";
}

/// A definition with its place in the file, for sorting and drawing.
struct Item {
    // These pointers refer into the ResolvedMibFile, so an item is usable only while that file
    // lives and its vectors stay unchanged.
    const mib::MibModule *module;
    const mib::MibDefinition *definition;
    const mibdb::OidResult *oid;
};

std::vector<Item> ItemsOf(const ResolvedMibFile &file, size_t module) {
    std::vector<Item> items;
    const mib::MibModule &m = file.record.modules[module];
    for (size_t i = 0; i < m.definitions.size(); i++)
        items.push_back(Item{&m, &m.definitions[i], &file.oids[module][i]});
    return items;
}

bool ByOid(const Item &a, const Item &b) {
    if (a.oid->Known() != b.oid->Known())
        return a.oid->Known();
    if (a.oid->arcs != b.oid->arcs)
        return a.oid->arcs < b.oid->arcs;
    return a.definition->position < b.definition->position;
}

// An empty file holds no NUL and counts as text, so it goes on to the check for a named module.
bool IsText(const std::string &bytes) {
    return std::memchr(bytes.data(), 0, bytes.size()) == nullptr;
}

}  // namespace

ResolvedMibFile ResolveMibFile(const std::string &shown, const std::string &bytes,
                               mibdb::OidResolver &resolver) {
    ResolvedMibFile file;
    file.shown = shown;
    // Returning here leaves `record` and `oids` unfilled, so binary bytes never reach the MIB
    // reader or the resolver.
    if (!IsText(bytes)) {
        file.problems.push_back(shown + ": not a MIB module: the file holds NUL bytes");
        return file;
    }
    file.record = mib::ReadMibRecord(bytes);
    // One named module is enough. A record with no modules, or with only unnamed ones, gets the
    // message, yet the loop below still resolves whatever was read.
    bool named = false;
    for (const mib::MibModule &module : file.record.modules)
        named = named || !module.name.empty();
    if (!named)
        file.problems.push_back(shown + ": no MIB module (NAME DEFINITIONS ::= BEGIN) found");
    for (const mib::MibModule &module : file.record.modules) {
        if (!module.name.empty() && !module.ended)
            file.problems.push_back(shown + ":" + LineText(module.line) + ": module " + module.name +
                                    " has no END: the text may be cut short");
        // Adds one result list per module, unnamed ones included, to keep `oids` in step with
        // record.modules. The reference taken next holds only until the following push_back, which
        // comes in the next round.
        file.oids.push_back(resolver.ResolveModule(module));
        const std::vector<mibdb::OidResult> &oids = file.oids.back();
        for (size_t i = 0; i < module.definitions.size(); i++) {
            const mib::MibDefinition &definition = module.definitions[i];
            // Kinds without an OID value are not expected to resolve, so an unknown OID is a
            // problem only for the others.
            if (mib::HasOidValue(definition.kind) && !oids[i].Known())
                file.problems.push_back(shown + ":" + LineText(definition.line) + ": " + definition.name +
                                        ": " + oids[i].reason);
        }
    }
    return file;
}

void WriteOidListing(Output &out, const ResolvedMibFile &file) {
    for (size_t m = 0; m < file.record.modules.size(); m++) {
        std::vector<Item> items = ItemsOf(file, m);
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const Item &item) { return !mib::HasOidValue(item.definition->kind); }),
                    items.end());
        std::stable_sort(items.begin(), items.end(), ByOid);
        const std::string &module = file.record.modules[m].name;
        for (const Item &item : items) {
            // A dash stands in for a missing OID, and below for a missing module name, so the
            // fields of a line keep their places for a reader that splits at blanks.
            const std::string oid = item.oid->Known() ? item.oid->Text() : "-";
            out.Write((module.empty() ? "-" : module) + " " + item.definition->name + " " +
                      KindName(item.definition->kind) + " " + oid + " " + LineText(item.definition->line) +
                      "\n");
        }
    }
}

namespace {

/// Draws the tree below `parent` (-1: the module's top) of the known items sorted by OID.
void WriteTree(Output &out, const std::vector<Item> &items, const std::vector<int32_t> &parents,
               int32_t parent, int32_t depth) {
    // Draws the items whose parent is `parent`, each followed by its own subtree. A parent's index
    // is lower than its child's, so the recursion ends, and scanning from the front keeps siblings
    // in OID order.
    for (size_t i = 0; i < items.size(); i++) {
        if (parents[i] != parent)
            continue;
        const Item &item = items[i];
        const std::vector<uint32_t> &arcs = item.oid->arcs;
        // The arcs below the parent drawn: one, or more where the tree skips a node
        // (a TRAP-TYPE's enterprise.0.number).
        const size_t below = parent < 0 ? arcs.size() - 1 : items[size_t(parent)].oid->arcs.size();
        const std::vector<uint32_t> own(arcs.begin() + std::ptrdiff_t(below), arcs.end());
        out.Write(std::string(size_t(2 + 2 * depth), ' ') + item.definition->name + "(" +
                  mibdb::OidText(own) + ") " + item.oid->Text() + " " + KindName(item.definition->kind) +
                  " line " + LineText(item.definition->line) + "\n");
        WriteTree(out, items, parents, int32_t(i), depth + 1);
    }
}

// The prefix must be strictly shorter, so definitions with the same OID become siblings, not
// parent and child. The size test also keeps std::equal from reading past the end of `arcs`.
bool IsPrefix(const std::vector<uint32_t> &prefix, const std::vector<uint32_t> &arcs) {
    return prefix.size() < arcs.size() && std::equal(prefix.begin(), prefix.end(), arcs.begin());
}

}  // namespace

void WriteMibOidTree(Output &out, const ResolvedMibFile &file) {
    for (size_t m = 0; m < file.record.modules.size(); m++) {
        const mib::MibModule &module = file.record.modules[m];
        out.Write((module.name.empty() ? std::string("(no module header)") : module.name) + " module line " +
                  LineText(module.line) + "\n");
        if (!module.imports.empty()) {
            std::string from;
            for (const mib::MibImport &import : module.imports) {
                // Neighbouring imports from one module share a line: symbols from X, X and Y give
                // two lines. The address test opens a line for the first import even when its
                // module name is empty and so equals the initial `from`.
                if (import.module != from || &import == &module.imports.front()) {
                    from = import.module;
                    out.Write("  imports from " + (from.empty() ? std::string("?") : from) + ":");
                }
                out.Write(" " + import.symbol);
                // The test for the last import has to come first, since it stops the read of the
                // element after it.
                if (&import == &module.imports.back() || (&import + 1)->module != from)
                    out.Write("\n");
            }
        }
        std::vector<Item> items = ItemsOf(file, m);
        std::vector<Item> known;
        std::vector<Item> rest;
        for (const Item &item : items)
            (item.oid->Known() ? known : rest).push_back(item);
        std::stable_sort(known.begin(), known.end(), ByOid);
        // Each node's parent is the nearest definition above it in the tree; the stack of
        // open ancestors follows from the order by OID.
        std::vector<int32_t> parents(known.size(), -1);
        std::vector<int32_t> open;
        for (size_t i = 0; i < known.size(); i++) {
            // With 1.3, 1.3.6 and 1.3.7 in order, 1.3.7 pops 1.3.6 and finds 1.3 as its parent.
            // Where two definitions share an OID, the second pops the first, so deeper nodes hang
            // below the second.
            while (!open.empty() && !IsPrefix(known[size_t(open.back())].oid->arcs, known[i].oid->arcs))
                open.pop_back();
            parents[i] = open.empty() ? -1 : open.back();
            open.push_back(int32_t(i));
        }
        WriteTree(out, known, parents, -1, 0);
        for (const Item &item : rest) {
            const mib::MibDefinition &definition = *item.definition;
            std::string text = "  " + definition.name + " " + KindName(definition.kind) + " line " +
                               LineText(definition.line);
            // A definition whose kind calls for an OID shows the reason it lacks one; other kinds
            // show their syntax, if there is one.
            if (mib::HasOidValue(definition.kind))
                text += ": " + item.oid->reason;
            else if (!definition.syntax.empty())
                text += ": " + definition.syntax;
            out.Write(text + "\n");
        }
    }
}

namespace {

// `value` is appended as it is, so callers pass finished JSON: text through JsonText, numbers as
// digits. `first` starts true for each object and is cleared here, which puts commas only between
// fields.
void Field(std::string &json, const char *name, const std::string &value, bool &first) {
    json += first ? "" : ",";
    first = false;
    json += std::string("\"") + name + "\":" + value;
}

}  // namespace

std::string MibJson(const ResolvedMibFile &file) {
    std::string json = "{\"file\":" + JsonText(file.shown) + ",\"lexer\":\"Mib\",\"modules\":[";
    for (size_t m = 0; m < file.record.modules.size(); m++) {
        const mib::MibModule &module = file.record.modules[m];
        json += m ? "," : "";
        json += "{\"name\":" + JsonText(module.name) + ",\"line\":" + LineText(module.line) +
                ",\"ended\":" + (module.ended ? "true" : "false") + ",\"imports\":[";
        for (size_t i = 0; i < module.imports.size(); i++) {
            const mib::MibImport &import = module.imports[i];
            json += (i ? "," : "") + std::string("{\"symbol\":") + JsonText(import.symbol) +
                    ",\"module\":" + JsonText(import.module) + ",\"line\":" + LineText(import.line) + "}";
        }
        json += "],\"definitions\":[";
        for (size_t i = 0; i < module.definitions.size(); i++) {
            const mib::MibDefinition &d = module.definitions[i];
            const mibdb::OidResult &oid = file.oids[m][i];
            bool first = true;
            json += i ? ",{" : "{";
            Field(json, "name", JsonText(d.name), first);
            Field(json, "kind", JsonText(KindName(d.kind)), first);
            Field(json, "line", LineText(d.line), first);
            // Clauses left empty are omitted, not written as empty strings, so a reader of the
            // JSON must expect such fields to be missing.
            if (!d.oidText.empty())
                Field(json, "value", JsonText(d.oidText), first);
            // Kinds with an OID value get exactly one of "oid" and "unresolved"; other kinds get
            // neither.
            if (mib::HasOidValue(d.kind)) {
                if (oid.Known())
                    Field(json, "oid", JsonText(oid.Text()), first);
                else
                    Field(json, "unresolved", JsonText(oid.reason), first);
            }
            if (!d.syntax.empty())
                Field(json, "syntax", JsonText(d.syntax), first);
            if (!d.maxAccess.empty())
                Field(json, "maxAccess", JsonText(d.maxAccess), first);
            if (!d.status.empty())
                Field(json, "status", JsonText(d.status), first);
            if (!d.enterprise.empty())
                Field(json, "enterprise", JsonText(d.enterprise), first);
            // A negative number means there is none, while 0 is written.
            if (d.trapNumber >= 0)
                Field(json, "trapNumber", std::to_string(d.trapNumber), first);
            if (!d.description.empty())
                Field(json, "description", JsonText(d.description), first);
            json += "}";
        }
        json += "]}";
    }
    return json + "]}";
}
