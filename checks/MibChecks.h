// Checks of MIB modules: structure, names defined and used, and imports against the modules
// they name, found on the MIB path.
#pragma once

#include <string_view>
#include <vector>

#include "DocumentChecks.h"
#include "Finding.h"
#include "MibPath.h"

/// The problems of the MIB modules of `text`, in the order of the text. Imported modules are
/// looked up in the context's module index.
std::vector<Finding> MibChecks(std::string_view text, const CheckContext &context);

/// The search path of a check: the document's folder, the context's folders, SMIPATH's.
mibdb::MibPath CheckPath(const CheckContext &context);
