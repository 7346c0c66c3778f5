// The numeric OIDs of MIB definitions, through their modules' imports on a path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ModuleIndex.h"
#include "mib/MibRecord.h"

namespace mibdb {

/// Why an OID is not known.
enum class OidProblem : uint8_t {
    None = 0,
    NotFound,        // a name is neither defined, imported nor an SMI base name
    ModuleMissing,   // the module a name is imported from is on no folder of the path
    NotInModule,     // the module was found, the name is not defined in it
    Cycle,           // the value leads back to itself
    NoValue,         // the definition has no OID value (a type, a macro, a broken one)
    Incomplete,      // the value's closing brace is missing
    NoNumber,        // a component after the first has a name and no number
    TrapIncomplete,  // a TRAP-TYPE without ENTERPRISE or number
    TooDeep,         // the chain of parents is longer than any real module's
};

/// A numeric OID, or why there is none: never a number that might be wrong.
struct OidResult {
    std::vector<uint32_t> arcs;  // empty when not known
    OidProblem problem = OidProblem::None;
    std::string reason;  // "parent ifEntry not found", "module IANAifType-MIB not found on the path"

    bool Known() const { return problem == OidProblem::None && !arcs.empty(); }
    /// The dotted form, "1.3.6.1.2.1"; empty when not known.
    std::string Text() const;
};

/// The dotted form of `arcs`.
std::string OidText(const std::vector<uint32_t> &arcs);

/// Where a name used in a module is defined.
struct DefinitionOrigin {
    const mib::MibModule *module = nullptr;  // null when not found (see reason)
    const mib::MibDefinition *definition = nullptr;
    std::filesystem::path file;  // empty for the asking module itself and for SMI base names
    bool smiBase = false;        // one of the names known without a file
    std::string reason;
};

/// Resolves OIDs: each definition's value through its own module, the modules it imports
/// from (found by a ModuleIndex) and the SMI base names. Answers are kept until the index
/// forgets a file (Refresh); call Refresh before a round of questions when files may have
/// changed on disk. The asking module may be one the index does not hold (the document
/// being edited); what is learnt about it is not kept past the call.
class OidResolver {
public:
    explicit OidResolver(ModuleIndex &index) : index(index) {}

    /// Refreshes the index and forgets the answers that depended on what changed.
    void Refresh();

    /// The OID of every definition of `module`, in the order of its definitions.
    std::vector<OidResult> ResolveModule(const mib::MibModule &module);

    /// The OID of one definition of `module`.
    OidResult ResolveDefinition(const mib::MibModule &module, const mib::MibDefinition &definition);

    /// The OID of `name` as `module` sees it: its own definition, an import, or a base name.
    OidResult ResolveName(const mib::MibModule &module, std::string_view name);

    /// Where `name`, as `module` sees it, is defined: following its import to the module's
    /// file on the path.
    DefinitionOrigin DefinitionOf(const mib::MibModule &module, std::string_view name);

    ModuleIndex &Index() { return index; }

private:
    using Answers = std::unordered_map<std::string, OidResult>;

    OidResult Name(const mib::MibModule &module, std::string_view name, int32_t depth);
    OidResult Definition(const mib::MibModule &module, const mib::MibDefinition &definition, int32_t depth);
    OidResult Value(const mib::MibModule &module, const mib::MibDefinition &definition, int32_t depth);
    OidResult Imported(const mib::MibImport &import, int32_t depth);
    const std::unordered_map<std::string_view, const mib::MibDefinition *> &NamesOf(
        const mib::MibModule &module);
    /// Forgets what was learnt about modules the index does not hold.
    void ForgetForeign();

    ModuleIndex &index;
    uint64_t generation = 0;
    std::unordered_map<const mib::MibModule *, Answers> answers;
    std::unordered_set<const mib::MibModule *> held;  // modules that came from the index
    std::unordered_map<const mib::MibModule *, std::unordered_set<std::string>> inProgress;
    /// Per module, its definitions by name (the first of a name wins).
    std::unordered_map<const mib::MibModule *,
                       std::unordered_map<std::string_view, const mib::MibDefinition *>>
        byName;
};

}  // namespace mibdb
