// The command's MIB listings: --oids, and --outline for MIB modules.
#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"
#include "Output.h"

/// Checks --mib-path's folders: false with `error` naming the first that is not a folder.
bool CheckMibPath(const CommandLine &line, std::string &error);

/// What is written about a MIB file.
enum class MibListing { Oids, Tree, Json };

/// Resolves every file of the command line with its folder, --mib-path's folders and SMIPATH,
/// and writes `listing` of each: --oids, or the OID tree of --outline as text or JSON.
/// Problems go to standard error; answers whether every file was read and every definition
/// resolved.
bool WriteMibListings(Output &out, const CommandLine &line, MibListing listing);
