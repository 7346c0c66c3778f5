// The folders in which MIB modules are looked for, in order.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mibdb {

/// An ordered list of folders to find modules in: a document's own folder first, then the
/// folders the user names, then those of SMIPATH. A folder is listed once.
class MibPath {
public:
    /// Appends `folder`. A path that is not a folder is left out, and `problem` (when given)
    /// says why: "'x' is not a folder", "'x' does not exist".
    bool Add(const std::filesystem::path &folder, std::string *problem = nullptr);

    /// Appends the folders of a search list in SMIPATH's form: separated by ':' (';' on
    /// Windows); empty entries and entries that are not folders are left out.
    void AddSearchList(std::string_view list);

    /// Appends the folders of the SMIPATH environment variable, when it is set.
    void AddEnvironment();

    const std::vector<std::filesystem::path> &Folders() const { return folders; }

private:
    std::vector<std::filesystem::path> folders;
};

/// The folder that holds `file`: "." for a bare file name.
std::filesystem::path FolderOf(const std::filesystem::path &file);

}  // namespace mibdb
