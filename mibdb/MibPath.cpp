/*
 * Builds the ordered folder list that module searches walk. Search-list text is split into
 * entries, and each non-empty one goes through the same folder and duplicate checks as a folder
 * added directly.
 */
#include "MibPath.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace mibdb {

namespace fs = std::filesystem;

bool MibPath::Add(const fs::path &folder, std::string *problem) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::is_directory(status)) {
        if (problem)
            *problem =
                "'" + folder.u8string() + "' " + (fs::exists(status) ? "is not a folder" : "does not exist");
        return false;
    }
    // The same folder reached by two spellings is one folder.
    const fs::path normal = fs::weakly_canonical(folder, error);
    // When canonicalizing fails, the spelling given becomes the key, so a repeat is then caught
    // only if it compares equal to that spelling.
    const fs::path &key = error ? folder : normal;
    if (std::find(folders.begin(), folders.end(), key) == folders.end())
        folders.push_back(key);
    return true;
}

void MibPath::AddSearchList(std::string_view list) {
#ifdef _WIN32
    constexpr char separator = ';';
#else
    constexpr char separator = ':';
#endif
    while (!list.empty()) {
        const size_t end = std::min(list.find(separator), list.size());
        const std::string_view entry = list.substr(0, end);
        if (!entry.empty())
            Add(fs::u8path(entry.begin(), entry.end()));
        // Steps over the separator as well. For a last entry "b", end + 1 is 2 but one character
        // remains, so the clamp keeps remove_prefix within the view.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
}

void MibPath::AddEnvironment() {
    if (const char *value = std::getenv("SMIPATH"))
        AddSearchList(value);
}

fs::path FolderOf(const fs::path &file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace mibdb
