// Finding MIB modules by name on a path of folders, as MIB compilers do.
#pragma once

#include <map>
#include <string>
#include <vector>

/// The folders searched for modules, in order, and what has been learnt of them: each folder
/// is listed once, and the module names at the top of its files are read once, only when a
/// module is not found by its file's name. Keep one finder to look up many modules.
class MibModuleFinder {
public:
    explicit MibModuleFinder(std::vector<std::string> folders);

    /// The folders of `documentPath`'s own folder (when not empty), then `mibPath`, then those
    /// of the SMIPATH environment variable (separated by ':', on Windows by ';'), each once.
    static std::vector<std::string> SearchFolders(const std::string &documentPath,
                                                  const std::vector<std::string> &mibPath);

    /// The path of the file that holds module `name`, or empty: a file called the module's name,
    /// with or without .txt, .mib, .my or .smi, in any case; failing that, a file of the folder
    /// whose first module is called so.
    std::string Find(const std::string &name);

    /// The folders searched, joined by ", ", for a message.
    std::string Searched() const;

    const std::vector<std::string> &Folders() const { return folders_; }

private:
    struct Folder {
        bool listed = false;
        std::vector<std::string> files;
        bool indexed = false;
        std::map<std::string, std::string> modules;  // first module name -> file
    };

    Folder &Listed(size_t index);

    std::vector<std::string> folders_;
    std::vector<Folder> cache_;
};

/// The name of the first module the text defines ("IF-MIB" of "IF-MIB DEFINITIONS ::= BEGIN"),
/// or empty.
std::string FirstModuleName(const std::string &text);
