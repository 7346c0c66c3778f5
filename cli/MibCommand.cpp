#include "MibCommand.h"

#include <cstdio>
#include <map>
#include <memory>
#include <new>

#include "DisplayName.h"
#include "InputFile.h"
#include "MibListing.h"
#include "MibPath.h"
#include "ModuleIndex.h"
#include "OidResolver.h"

namespace {

/// One index and resolver per search path, shared by the files that have the same path.
struct Resolution {
    std::unique_ptr<mibdb::ModuleIndex> index;
    std::unique_ptr<mibdb::OidResolver> resolver;
};

mibdb::MibPath PathFor(const std::string &file, const CommandLine &line) {
    mibdb::MibPath path;
    if (file != "-")
        path.Add(mibdb::FolderOf(std::filesystem::u8path(file)));
    for (const std::string &folder : line.mibPath)
        path.Add(std::filesystem::u8path(folder));
    path.AddEnvironment();
    return path;
}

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

bool WriteMibListings(Output &out, const CommandLine &line, MibListing listing) {
    std::map<std::string, Resolution> resolutions;
    bool allWell = true;
    bool first = true;
    for (const std::string &file : line.files) {
        const std::string shown = DisplayName(file);
        try {
            std::string bytes;
            std::string error;
            if (!ReadInput(file, bytes, error)) {
                std::fprintf(stderr, "tintworks: %s: %s\n", shown.c_str(), error.c_str());
                allWell = false;
                continue;
            }
            mibdb::MibPath path = PathFor(file, line);
            Resolution &resolution = resolutions[KeyOf(path)];
            if (!resolution.index) {
                resolution.index = std::make_unique<mibdb::ModuleIndex>(std::move(path));
                resolution.resolver = std::make_unique<mibdb::OidResolver>(*resolution.index);
            }
            const ResolvedMibFile resolved = ResolveMibFile(shown, bytes, *resolution.resolver);
            for (const std::string &problem : resolved.problems)
                std::fprintf(stderr, "tintworks: %s\n", problem.c_str());
            allWell = allWell && resolved.problems.empty();
            if (listing == MibListing::Oids) {
                WriteOidListing(out, resolved);
            } else if (listing == MibListing::Json) {
                out.Write(std::string(first ? "[" : ",\n") + MibJson(resolved));
            } else {
                if (!first)
                    out.Write("\n");
                out.Write("==> " + shown + " <==\n");
                WriteMibOidTree(out, resolved);
            }
            first = false;
        } catch (const std::bad_alloc &) {
            std::fprintf(stderr, "tintworks: %s: not enough memory\n", shown.c_str());
            allWell = false;
        }
        if (out.Failed())
            break;
    }
    if (listing == MibListing::Json)
        out.Write(first ? "[]\n" : "]\n");
    return allWell;
}
