/*
 * Finds the file that holds a named MIB module by searching a list of folders in order. Find goes
 * over the folders twice: first comparing file names, then comparing the module name read from the
 * top of each file. Both passes work on cache_, whose entries run parallel to folders_ and are
 * filled as a folder is reached, so a name found early leaves later folders unlisted.
 */
#include "MibModuleFinder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "MibTokens.h"

namespace {

// Folds ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

bool IsFolder(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

#ifdef _WIN32
constexpr const char *folderSeparators = "/\\";
constexpr char pathSeparator = ';';
#else
constexpr const char *folderSeparators = "/";
constexpr char pathSeparator = ':';
#endif

/// Files larger than this are not read for the module name at their top.
constexpr off_t indexedFileLimit = 8 << 20;

bool ReadSmallFile(const std::string &path, std::string &bytes) {
    struct stat info;
    // Only regular files are opened, because reading a pipe or a device could block. A file of
    // exactly the limit is still read.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > indexedFileLimit)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return bool(in) || in.eof();
}

}  // namespace

std::string FirstModuleName(const std::string &text) {
    MibTokenizer tokens(text);
    // One token of look-back is enough, since the name must stand right before DEFINITIONS. The
    // tokenizer skips comments and takes a string as one token, so the word inside either is not
    // matched.
    MibToken previous = tokens.Next();
    for (MibToken token = tokens.Next(); token.kind != MibTokenKind::End; token = tokens.Next()) {
        if (token.Is("DEFINITIONS") && previous.Capitalised())
            return std::string(previous.text);
        previous = token;
    }
    return std::string();
}

MibModuleFinder::MibModuleFinder(std::vector<std::string> folders)
    : folders_(std::move(folders)), cache_(folders_.size()) {}

std::vector<std::string> MibModuleFinder::SearchFolders(const std::string &documentPath,
                                                        const std::vector<std::string> &mibPath) {
    std::vector<std::string> folders;
    auto add = [&](const std::string &folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    if (!documentPath.empty()) {
        const size_t slash = documentPath.find_last_of(folderSeparators);
        // A bare file name gives ".". The max keeps the root folder: in "/a.mib" the slash is at
        // 0, and one byte, "/", is taken.
        add(slash == std::string::npos ? std::string(".")
                                       : documentPath.substr(0, std::max<size_t>(slash, 1)));
    }
    for (const std::string &folder : mibPath)
        add(folder);
    if (const char *smiPath = std::getenv("SMIPATH")) {
        std::string rest = smiPath;
        // Empty entries, as between the separators of "a::b", are dropped by add. After the last
        // entry start becomes size + 1, which ends the loop.
        for (size_t start = 0; start <= rest.size();) {
            size_t end = rest.find(pathSeparator, start);
            if (end == std::string::npos)
                end = rest.size();
            add(rest.substr(start, end - start));
            start = end + 1;
        }
    }
    return folders;
}

MibModuleFinder::Folder &MibModuleFinder::Listed(size_t index) {
    Folder &folder = cache_[index];
    if (folder.listed)
        return folder;
    // Set before the attempt, so a folder that cannot be opened counts as empty and is not tried
    // again.
    folder.listed = true;
    if (DIR *dir = IsFolder(folders_[index]) ? opendir(folders_[index].c_str()) : nullptr) {
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                folder.files.emplace_back(entry->d_name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting makes the choice between several matching files
    // repeatable.
    std::sort(folder.files.begin(), folder.files.end());
    return folder;
}

std::string MibModuleFinder::Find(const std::string &name) {
    if (name.empty())
        return std::string();
    const std::string lower = Lower(name);
    static const char *const extensions[] = {"", ".txt", ".mib", ".my", ".smi"};
    // A file name match in the last folder beats a content match in the first. Within a folder the
    // order of extensions decides, so IF-MIB comes before IF-MIB.txt.
    for (size_t i = 0; i < folders_.size(); i++) {
        Folder &folder = Listed(i);
        for (const char *extension : extensions) {
            for (const std::string &file : folder.files) {
                if (Lower(file) == lower + extension)
                    return folders_[i] + "/" + file;
            }
        }
    }
    for (size_t i = 0; i < folders_.size(); i++) {
        Folder &folder = Listed(i);
        if (!folder.indexed) {
            folder.indexed = true;
            for (const std::string &file : folder.files) {
                std::string text;
                if (!ReadSmallFile(folders_[i] + "/" + file, text))
                    continue;
                // When two files begin with the same module, emplace keeps the first in sorted
                // order.
                const std::string module = FirstModuleName(text);
                if (!module.empty())
                    folder.modules.emplace(module, file);
            }
        }
        // Case matters here, unlike in the comparison of file names.
        const auto found = folder.modules.find(name);
        if (found != folder.modules.end())
            return folders_[i] + "/" + found->second;
    }
    return std::string();
}

std::string MibModuleFinder::Searched() const {
    std::string text;
    for (const std::string &folder : folders_)
        text += (text.empty() ? "" : ", ") + folder;
    return text.empty() ? std::string("no folders") : text;
}
