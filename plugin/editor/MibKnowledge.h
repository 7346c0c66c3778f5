// What the editor features say about a MIB module: the panel's OID tree and imports, the tip
// over an identifier and where its definition is, through the OID resolver and the modules
// it finds on the MIB path. Plain functions, tested without the editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Definitions.h"
#include "OidResolver.h"
#include "OutlineRows.h"
#include "mib/MibRecord.h"

/// The panel's rows of every module of `record`: the module, its "Imports" (each module
/// imported from, its symbols under it) and its "OID tree" (each definition with an OID value
/// as `name(arc)` and its numeric OID, under its parent where the module defines that),
/// then its "Types".
std::vector<OutlineRow> MibOutlineRows(const mib::MibRecord &record, mibdb::OidResolver &resolver);

/// The tip over `position` of `text` (whose record is `record`): over a name the module
/// defines or imports, or an SMI base name, its numeric OID (or why it has none), kind,
/// SYNTAX, MAX-ACCESS, STATUS and the first line of its DESCRIPTION. Anywhere else: none.
std::string MibTipAt(std::string_view text, const mib::MibRecord &record, mibdb::OidResolver &resolver,
                     int32_t position);

/// Where the name at `position` is defined: in the module itself, or in the file of the
/// module it is imported from.
DefinitionPlace MibDefinitionAt(std::string_view text, const mib::MibRecord &record,
                                mibdb::OidResolver &resolver, int32_t position);
