/*
 * Turns the names and definitions of a MIB module into numeric OIDs by climbing from parent to
 * parent, across imports, until a number or an SMI base name is reached. The Resolve calls enter
 * through Definition or Name; Name works out an answer through Value or Imported, and these call
 * Name again for the parent, enterprise or imported symbol. Answers, name tables and open names
 * are shared between calls and keyed by module address, so Refresh drops them when the index
 * changes and the Resolve calls end with ForgetForeign. DefinitionOf follows imports by itself,
 * without using the answers.
 */
#include "OidResolver.h"

#include "SmiBase.h"

namespace mibdb {

namespace {

// No real module chains parents this deep; a text that does is cut off rather than
// allowed to exhaust the stack.
constexpr int32_t deepestChain = 256;

OidResult Problem(OidProblem problem, std::string reason) {
    OidResult result;
    result.problem = problem;
    result.reason = std::move(reason);
    return result;
}

OidResult Arcs(std::vector<uint32_t> arcs) {
    OidResult result;
    result.arcs = std::move(arcs);
    return result;
}

}  // namespace

std::string OidText(const std::vector<uint32_t> &arcs) {
    std::string text;
    for (size_t i = 0; i < arcs.size(); i++) {
        if (i > 0)
            text += '.';
        text += std::to_string(arcs[i]);
    }
    return text;
}

std::string OidResult::Text() const {
    return Known() ? OidText(arcs) : std::string();
}

void OidResolver::Refresh() {
    index.Refresh();
    if (index.Generation() == generation)
        return;
    // The maps hold module addresses, and byName also points into their definitions, so nothing in
    // them may outlive a change of the index.
    generation = index.Generation();
    answers.clear();
    held.clear();
    byName.clear();
    inProgress.clear();
}

// The table is built on first use. Its keys view the definitions' own names, so the module must
// stay alive and unchanged while its entry exists.
const std::unordered_map<std::string_view, const mib::MibDefinition *> &OidResolver::NamesOf(
    const mib::MibModule &module) {
    auto &names = byName[&module];
    if (names.empty()) {
        // The first definition of a name counts; a named arc only where nothing else has it.
        for (const mib::MibDefinition &each : module.definitions) {
            if (each.kind != mib::KindArc)
                names.emplace(each.name, &each);
        }
        // emplace leaves a name that is already there alone: with an arc `x` listed before an
        // object `x`, the first loop took the object and this one changes nothing.
        for (const mib::MibDefinition &each : module.definitions)
            names.emplace(each.name, &each);
    }
    return names;
}

// A module handed in by the caller is not in `held` unless an import led to it. Its address may
// hold other content at the next call, so answers kept under it could be stale.
void OidResolver::ForgetForeign() {
    for (auto it = answers.begin(); it != answers.end();)
        it = held.count(it->first) ? std::next(it) : answers.erase(it);
    for (auto it = byName.begin(); it != byName.end();)
        it = held.count(it->first) ? std::next(it) : byName.erase(it);
    inProgress.clear();
}

std::vector<OidResult> OidResolver::ResolveModule(const mib::MibModule &module) {
    std::vector<OidResult> results;
    results.reserve(module.definitions.size());
    for (const mib::MibDefinition &definition : module.definitions)
        results.push_back(Definition(module, definition, 0));
    // Forgetting waits for the end of the loop, so that definitions with a common parent reuse its
    // answer.
    ForgetForeign();
    return results;
}

OidResult OidResolver::ResolveDefinition(const mib::MibModule &module, const mib::MibDefinition &definition) {
    OidResult result = Definition(module, definition, 0);
    ForgetForeign();
    return result;
}

OidResult OidResolver::ResolveName(const mib::MibModule &module, std::string_view name) {
    OidResult result = Name(module, name, 0);
    ForgetForeign();
    return result;
}

DefinitionOrigin OidResolver::DefinitionOf(const mib::MibModule &module, std::string_view name) {
    DefinitionOrigin origin;
    const mib::MibModule *in = &module;
    std::filesystem::path file;
    // Follows imports from module to module; a chain longer than the modules found is a cycle.
    for (int32_t step = 0; step < deepestChain; step++) {
        if (const mib::MibDefinition *definition = in->Find(name)) {
            origin.module = in;
            origin.definition = definition;
            origin.file = file;
            return origin;
        }
        const mib::MibImport *import = in->ImportOf(name);
        if (!import || import->module.empty())
            break;
        const mib::MibModule *next = index.Find(import->module);
        if (!next) {
            // A base name needs no file, so a missing module is an error only for other names.
            if (SmiBaseOid(name)) {
                origin.smiBase = true;
                return origin;
            }
            origin.reason = "module " + import->module + " not found on the path";
            return origin;
        }
        held.insert(next);
        file = index.FileOf(import->module);
        in = next;
    }
    // Reached when a module neither defines nor imports the name, or after 256 steps; an import
    // cycle therefore also ends here.
    if (SmiBaseOid(name)) {
        origin.smiBase = true;
        return origin;
    }
    origin.reason = std::string(name) + " not found";
    return origin;
}

OidResult OidResolver::Definition(const mib::MibModule &module, const mib::MibDefinition &definition,
                                  int32_t depth) {
    // The first definition of a name is the one that counts; a later one of the same name
    // is resolved on its own.
    const auto &names = NamesOf(module);
    const auto first = names.find(definition.name);
    if (first == names.end() || first->second != &definition)
        return Value(module, definition, depth);
    // Going through Name keeps the answer for later questions and lets a cycle be noticed.
    return Name(module, definition.name, depth);
}

OidResult OidResolver::Name(const mib::MibModule &module, std::string_view name, int32_t depth) {
    Answers &known = answers[&module];
    const std::string key(name);
    const auto answer = known.find(key);
    if (answer != known.end())
        return answer->second;
    // `depth` grows by one with each name on the chain, whether it is a parent or an import. The
    // test comes before the name is opened, so this return leaves nothing to close.
    if (depth > deepestChain)
        return Problem(OidProblem::TooDeep, "parents nested too deep at " + key);
    auto &open = inProgress[&module];
    // With `a` under `b` and `b` under `a`, asking for `a` opens both and then meets `a` again:
    // the insert fails, and Cycle travels back to become the answer of both. The key is left in
    // place here because the outer call that opened it removes it.
    if (!open.insert(key).second)
        return Problem(OidProblem::Cycle, "cycle through " + key);

    const auto &names = NamesOf(module);
    OidResult result;
    const auto definition = names.find(name);
    // The module's own definition goes before an import, and an import before a base name.
    if (definition != names.end()) {
        result = Value(module, *definition->second, depth + 1);
    } else if (const mib::MibImport *import = module.ImportOf(name)) {
        result = Imported(*import, depth + 1);
    } else if (const std::vector<uint32_t> *base = SmiBaseOid(name)) {
        result = Arcs(*base);
    } else {
        result = Problem(OidProblem::NotFound, key + " not found");
    }
    // A TooDeep answer is not kept, so a key left open would make the next question about this
    // name look like a cycle.
    inProgress[&module].erase(key);
    // An answer cut off by the depth holds only for this chain.
    if (result.problem != OidProblem::TooDeep)
        answers[&module].emplace(key, result);
    return result;
}

OidResult OidResolver::Imported(const mib::MibImport &import, int32_t depth) {
    const std::vector<uint32_t> *base = SmiBaseOid(import.symbol);
    if (base && IsSmiBaseModule(import.module))
        return Arcs(*base);
    const mib::MibModule *from = import.module.empty() ? nullptr : index.Find(import.module);
    if (!from) {
        if (base)
            return Arcs(*base);
        return Problem(OidProblem::ModuleMissing, "module " + import.module + " not found on the path");
    }
    // Marked before resolving, so that ForgetForeign keeps what is learnt about this module.
    held.insert(from);
    OidResult result = Name(*from, import.symbol, depth);
    // Only a failure of the symbol itself is reworded; a reason about a parent further up stays as
    // it is.
    if (result.problem == OidProblem::NotFound && result.reason == import.symbol + " not found")
        result.reason = import.symbol + " not found in module " + import.module;
    if (result.problem == OidProblem::NotFound)
        result.problem = OidProblem::NotInModule;
    return result;
}

OidResult OidResolver::Value(const mib::MibModule &module, const mib::MibDefinition &definition,
                             int32_t depth) {
    if (definition.kind == mib::KindTrapType) {
        // A negative number counts as missing, which also keeps the cast to unsigned below from
        // turning it into a huge arc.
        if (definition.enterprise.empty() || definition.trapNumber < 0)
            return Problem(OidProblem::TrapIncomplete, definition.enterprise.empty()
                                                           ? "TRAP-TYPE without ENTERPRISE"
                                                           : "TRAP-TYPE without a number");
        OidResult enterprise = Name(module, definition.enterprise, depth);
        if (!enterprise.Known()) {
            if (enterprise.problem == OidProblem::NotFound)
                enterprise.reason = "enterprise " + definition.enterprise + " not found";
            return enterprise;
        }
        // SMIv1 traps take the place the SMIv2 conversion gives them: enterprise.0.number.
        enterprise.arcs.push_back(0);
        enterprise.arcs.push_back(uint32_t(definition.trapNumber));
        return enterprise;
    }
    if (!mib::HasOidValue(definition.kind) || definition.oid.empty())
        return Problem(OidProblem::NoValue, definition.name + " has no OID value");
    if (!definition.oidComplete)
        return Problem(OidProblem::Incomplete, "the OID value of " + definition.name + " is not closed");
    const mib::MibOidComponent &head = definition.oid.front();
    OidResult result;
    // A head with a number starts the OID by itself, without any lookup. Otherwise the parent's
    // arcs become the prefix: `{ mib-2 2 }` takes 1.3.6.1.2.1 from the parent, and the loop below
    // appends 2.
    if (head.numbered) {
        result.arcs.push_back(head.number);
    } else {
        OidResult parent = Name(module, head.name, depth);
        if (!parent.Known()) {
            if (parent.problem == OidProblem::NotFound)
                parent.reason = "parent " + head.name + " not found";
            else if (parent.problem == OidProblem::NoValue)
                parent.reason = "parent " + head.name + " has no OID value";
            return parent;
        }
        result = std::move(parent);
    }
    for (size_t i = 1; i < definition.oid.size(); i++) {
        const mib::MibOidComponent &component = definition.oid[i];
        // The arcs gathered so far are dropped, so a partial OID is never returned.
        if (!component.numbered)
            return Problem(OidProblem::NoNumber, "component " + component.name + " has no number");
        result.arcs.push_back(component.number);
    }
    return result;
}

}  // namespace mibdb
