// The command's MIB listings: --oids, and --outline for MIB modules.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "MibListing.h"
#include "ModuleIndex.h"
#include "OidResolver.h"
#include "Output.h"

/// Checks --mib-path's folders: false with `error` naming the first that is not a folder.
bool CheckMibPath(const CommandLine &line, std::string &error);

/// The OID resolution of one run of the command: each file is resolved with its own folder,
/// then --mib-path's folders, then SMIPATH's; files with the same path share one index, so
/// that a module they import is read once.
class MibResolutions {
public:
    explicit MibResolutions(const CommandLine &line) : line(line) {}

    /// Reads the bytes of `file` and resolves its definitions; every problem is written to
    /// standard error. `clean` tells whether there was none.
    ResolvedMibFile Resolve(const std::string &file, const std::string &bytes, bool &clean);

private:
    struct Resolution {
        std::unique_ptr<mibdb::ModuleIndex> index;
        std::unique_ptr<mibdb::OidResolver> resolver;
    };
    const CommandLine &line;
    std::map<std::string, Resolution> resolutions;  // by the path's folders
};

/// --oids: every file's definitions with their OIDs, "module name kind numeric-oid line",
/// sorted by OID. Answers whether every file was read and every definition resolved.
bool WriteOidListings(Output &out, const CommandLine &line);
