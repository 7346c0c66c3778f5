/*
 * Lists the OIDs of MIB files, resolving them through a search path of folders. WriteOidListings
 * reads each file and hands its bytes to MibResolutions, which finds or creates the index and
 * resolver for that file's path. Listings go to `out`, problems to standard error.
 */
#include "MibCommand.h"

#include <cstdio>
#include <new>

#include "DisplayName.h"
#include "InputFile.h"
#include "MibPath.h"

namespace {

// Adds the file's own folder first, then the --mib-path folders, then the environment's. Standard
// input has no folder. Problems are not reported here; CheckMibPath does that for --mib-path.
mibdb::MibPath PathFor(const std::string &file, const CommandLine &line) {
    mibdb::MibPath path;
    if (file != "-")
        path.Add(mibdb::FolderOf(std::filesystem::u8path(file)));
    for (const std::string &folder : line.mibPath)
        path.Add(std::filesystem::u8path(folder));
    path.AddEnvironment();
    return path;
}

// The line feed keeps folder lists apart that would otherwise join alike, such as "a", "bc" and
// "ab", "c".
std::string KeyOf(const mibdb::MibPath &path) {
    std::string key;
    for (const std::filesystem::path &folder : path.Folders())
        key += folder.u8string() + '\n';
    return key;
}

}  // namespace

bool CheckMibPath(const CommandLine &line, std::string &error) {
    mibdb::MibPath path;
    for (const std::string &folder : line.mibPath) {
        std::string problem;
        if (!path.Add(std::filesystem::u8path(folder), &problem)) {
            error = "--mib-path " + problem;
            return false;
        }
    }
    return true;
}

ResolvedMibFile MibResolutions::Resolve(const std::string &file, const std::string &bytes, bool &clean) {
    mibdb::MibPath path = PathFor(file, line);
    // Files with the same folders in the same order share one index and resolver. The key must be
    // taken before `path` is moved into the index.
    Resolution &resolution = resolutions[KeyOf(path)];
    if (!resolution.index) {
        resolution.index = std::make_unique<mibdb::ModuleIndex>(std::move(path));
        resolution.resolver = std::make_unique<mibdb::OidResolver>(*resolution.index);
    }
    ResolvedMibFile resolved = ResolveMibFile(DisplayName(file), bytes, *resolution.resolver);
    for (const std::string &problem : resolved.problems)
        std::fprintf(stderr, "tintworks: %s\n", problem.c_str());
    clean = resolved.problems.empty();
    return resolved;
}

bool WriteOidListings(Output &out, const CommandLine &line) {
    MibResolutions resolutions(line);
    bool allWell = true;
    for (const std::string &file : line.files) {
        const std::string shown = DisplayName(file);
        try {
            std::string bytes;
            if (!ReadInputOrSay(file, bytes)) {
                allWell = false;
                continue;
            }
            bool clean = true;
            WriteOidListing(out, resolutions.Resolve(file, bytes, clean));
            allWell = allWell && clean;
        } catch (const std::bad_alloc &) {
            // Running out of memory costs only this file; the loop goes on with the next.
            std::fprintf(stderr, "tintworks: %s: not enough memory\n", shown.c_str());
            allWell = false;
        }
        if (out.Failed())
            break;
    }
    return allWell;
}
