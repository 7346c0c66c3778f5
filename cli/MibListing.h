// What the command prints about MIB modules: the OID listing (--oids) and the OID tree of
// --outline, as text or JSON.
#pragma once

#include <string>
#include <vector>

#include "OidResolver.h"
#include "Output.h"
#include "mib/MibRecord.h"

/// One MIB file as read and resolved, with what went wrong in it.
struct ResolvedMibFile {
    std::string shown;  // the file's name as messages show it
    mib::MibRecord record;
    /// Per module of the record, the OID of each of its definitions.
    std::vector<std::vector<mibdb::OidResult>> oids;
    /// Messages about the file for standard error, without the program's prefix.
    std::vector<std::string> problems;
};

/// Reads `bytes` of the file `shown` and resolves its definitions with `resolver`; what the
/// text lacks (no module, a module without END, binary bytes) and every definition that
/// stays unresolved is added to `problems`.
ResolvedMibFile ResolveMibFile(const std::string &shown, const std::string &bytes,
                               mibdb::OidResolver &resolver);

/// --oids: one line per definition with an OID value, "module name kind numeric-oid line",
/// sorted by OID; a definition left unresolved has "-" for its OID and comes last.
void WriteOidListing(Output &out, const ResolvedMibFile &file);

/// --outline for a MIB: per module its imports and the OID tree of its definitions, each
/// node "name(arc)" with its numeric OID, kind and line; then what has no OID.
void WriteMibOidTree(Output &out, const ResolvedMibFile &file);

/// The same as one JSON object: {"file", "lexer", "modules": [{"name", "line", "ended",
/// "imports", "definitions"}]}, every definition with its kind, line, clauses, OID value as
/// written and numeric OID or the reason there is none.
std::string MibJson(const ResolvedMibFile &file);
