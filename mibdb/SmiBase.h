// The roots of the OID tree that every MIB builds on, known without any module file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mibdb {

/// The numeric OID of an SMI base name (`iso`, `internet`, `enterprises`, `zeroDotZero`,
/// ...), or null when the name is none of them.
const std::vector<uint32_t> *SmiBaseOid(std::string_view name);

/// Whether `module` is one of the modules that define the base names (SNMPv2-SMI,
/// RFC1155-SMI, RFC1065-SMI): an import of a base name from it needs no file.
bool IsSmiBaseModule(std::string_view module);

}  // namespace mibdb
