/*
 * Answers from a fixed table which names have an OID without any module file, and which modules
 * are known to define them. The resolver asks here when a name is not defined in its module, or
 * when its import needs no file or finds none.
 */
#include "SmiBase.h"

namespace mibdb {

namespace {

struct BaseRoot {
    std::string_view name;
    std::vector<uint32_t> oid;
};

const std::vector<BaseRoot> &BaseRoots() {
    // Built once on first use; read-only afterwards.
    static const std::vector<BaseRoot> roots = {
        {"ccitt", {0}},
        {"iso", {1}},
        {"joint-iso-ccitt", {2}},
        {"org", {1, 3}},
        {"dod", {1, 3, 6}},
        {"internet", {1, 3, 6, 1}},
        {"directory", {1, 3, 6, 1, 1}},
        {"mgmt", {1, 3, 6, 1, 2}},
        {"mib-2", {1, 3, 6, 1, 2, 1}},
        {"transmission", {1, 3, 6, 1, 2, 1, 10}},
        {"experimental", {1, 3, 6, 1, 3}},
        {"private", {1, 3, 6, 1, 4}},
        {"enterprises", {1, 3, 6, 1, 4, 1}},
        {"security", {1, 3, 6, 1, 5}},
        {"snmpV2", {1, 3, 6, 1, 6}},
        {"snmpDomains", {1, 3, 6, 1, 6, 1}},
        {"snmpProxys", {1, 3, 6, 1, 6, 2}},
        {"snmpModules", {1, 3, 6, 1, 6, 3}},
        {"zeroDotZero", {0, 0}},
    };
    return roots;
}

}  // namespace

// Names are compared exactly, including case. The pointer leads into the static table, so callers
// copy the arcs before extending them.
const std::vector<uint32_t> *SmiBaseOid(std::string_view name) {
    for (const BaseRoot &root : BaseRoots()) {
        if (root.name == name)
            return &root.oid;
    }
    return nullptr;
}

bool IsSmiBaseModule(std::string_view module) {
    return module == "SNMPv2-SMI" || module == "RFC1155-SMI" || module == "RFC1065-SMI";
}

}  // namespace mibdb
