// Checks of MIB modules: structure, names defined and used, and imports against the modules
// they name, found on the MIB path.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "DocumentChecks.h"
#include "Finding.h"

class MibModuleFinder;

/// What the modules of a text define, read the way the checks read them.
struct MibDefinitions {
    struct Module {
        std::string name;
        std::unordered_set<std::string> defined;
        bool complete = true;  // no structural problem cut its reading short
    };
    std::vector<Module> modules;

    /// The module called `name`, or null.
    const Module *Find(std::string_view name) const;
};

/// The definitions of every module of `text`.
MibDefinitions ReadMibDefinitions(std::string_view text);

/// The problems of the MIB modules of `text`, in the order of the text. Imported modules are
/// looked up with `finder` (which keeps what it learnt for the next call); with none, with
/// the search path of `settings`.
std::vector<Finding> MibChecks(std::string_view text, const CheckContext &settings,
                               MibModuleFinder *finder = nullptr);
