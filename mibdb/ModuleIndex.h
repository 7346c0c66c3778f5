// Finds MIB modules by name on a path, reads each file once and keeps what it defines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "MibPath.h"
#include "mib/MibRecord.h"

namespace mibdb {

/// The modules of the folders of a MibPath, by module name. A module is looked for first in
/// the files named after it (IF-MIB, IF-MIB.txt, .mib, .my, .smi, in any case), folder by
/// folder, and failing that in the files whose first lines name it. What a file defines is
/// read once and kept (not its text); Refresh notices files and folders that changed.
class ModuleIndex {
public:
    explicit ModuleIndex(MibPath path);

    const MibPath &Path() const { return path; }

    /// The module `name` as the first file on the path that holds it defines it; null when
    /// no file does. The pointer stays valid until Refresh answers true.
    const mib::MibModule *Find(std::string_view name);

    /// The file module `name` was found in by Find; empty when it was not found.
    std::filesystem::path FileOf(std::string_view name) const;

    /// Compares every file and folder read so far with its time and size on disk. What
    /// changed is forgotten and read again when next needed; answers whether anything was.
    bool Refresh();

    /// Counts the Refresh calls that forgot something: a resolver's cache holds while it
    /// stays the same.
    uint64_t Generation() const { return generation; }

    /// How many files were read whole so far.
    int32_t FilesRead() const { return filesRead; }

private:
    struct FileStamp {
        std::filesystem::file_time_type time{};
        uintmax_t size = 0;
        bool there = false;  // the file's time and size could be read
        bool operator==(const FileStamp &other) const {
            return there == other.there && (!there || (time == other.time && size == other.size));
        }
    };
    struct LoadedFile {
        FileStamp stamp;
        std::unique_ptr<mib::MibRecord> record;
    };
    struct Folder {
        std::filesystem::path path;
        bool listed = false;
        std::filesystem::file_time_type time{};
        std::vector<std::filesystem::path> files;         // regular files, in name order
        std::unordered_map<std::string, size_t> byLower;  // lower-case file name -> index in files
        bool headsRead = false;
        std::unordered_map<std::string, size_t> byHead;  // module named at a file's top -> index
    };
    struct Found {
        std::filesystem::path file;
        const mib::MibModule *module = nullptr;
    };

    void List(Folder &folder);
    void ReadHeads(Folder &folder);
    /// What `file` defines, read now or earlier; null when it cannot be read.
    const mib::MibRecord *Load(const std::filesystem::path &file);
    /// The module `name` of `file`, registered as found; null when the file lacks it.
    const mib::MibModule *TakeFrom(const std::filesystem::path &file, std::string_view name);

    MibPath path;
    std::vector<Folder> folders;
    std::map<std::filesystem::path, LoadedFile> loaded;
    std::unordered_map<std::string, Found> found;
    std::unordered_set<std::string> missing;
    uint64_t generation = 0;
    int32_t filesRead = 0;
};

/// The names of the modules whose headers ("NAME DEFINITIONS ::=") stand in `head`, the
/// first bytes of a file, comments left out.
std::vector<std::string> ModuleNamesIn(std::string_view head);

}  // namespace mibdb
