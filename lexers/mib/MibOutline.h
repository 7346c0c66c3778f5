// The outline of a MIB text: its modules, their imports and definitions.
#pragma once

#include <string_view>

#include "MibRecord.h"
#include "Outline.h"

namespace mib {

/// The outline of `text`, as the Mib lexer reads it: one entry per module at the top, and
/// inside it one per imported symbol (detail: the module it comes from) and one per
/// definition (detail: its OID value as written, a TRAP-TYPE's enterprise and number, or a
/// type's syntax). Kinds are MibKind, named by mibKindNames.
Outline OutlineOf(std::string_view text);

/// The same outline from a record already read.
Outline OutlineOfRecord(const MibRecord &record);

}  // namespace mib
