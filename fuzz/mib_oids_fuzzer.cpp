// The Mib outline and OID resolution over arbitrary text: the text is a document, and what
// follows a line "====" in it is a second module file on the document's path. Whatever the
// bytes, reading, the outline and resolution end, every name the record gives stands in the
// text where it says, and every OID is either a number or has a reason.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "MibPath.h"
#include "ModuleIndex.h"
#include "OidResolver.h"
#include "mib/MibOutline.h"
#include "mib/MibRecord.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char *what, const std::string &name) {
    std::fprintf(stderr, "mib_oids: %s (%s)\n", what, name.c_str());
    std::abort();
}

/// A folder of this process's own for the second module file.
const fs::path &Folder() {
    static const fs::path folder = [] {
        char pattern[] = "/tmp/tintworks-mib-oids-fuzz-XXXXXX";
        const char *made = mkdtemp(pattern);
        return fs::path(made ? made : "/tmp");
    }();
    return folder;
}

void CheckRecord(std::string_view text, const mib::MibRecord &record) {
    for (const mib::MibModule &module : record.modules) {
        for (const mib::MibDefinition &definition : module.definitions) {
            if (definition.position < 0 ||
                size_t(definition.position) + size_t(definition.length) > text.size())
                Fail("a definition outside the text", definition.name);
            if (text.substr(size_t(definition.position), size_t(definition.length)) != definition.name)
                Fail("a definition's name is not the text at its position", definition.name);
            if (definition.kind >= mib::mibKindCount)
                Fail("a kind outside the enumeration", definition.name);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t split = input.find("\n====\n");
    const std::string_view text = input.substr(0, split);
    const std::string other =
        split == std::string_view::npos ? std::string() : std::string(input.substr(split + 6));

    const mib::MibRecord record = mib::ReadMibRecord(text);
    CheckRecord(text, record);
    const Outline outline = mib::OutlineOf(text);
    for (const OutlineEntry &entry : outline.entries) {
        if (entry.scope >= int32_t(outline.entries.size()))
            Fail("a scope beyond the entries", entry.name);
    }

    { std::ofstream(Folder() / "OTHER-MIB.mib", std::ios::binary | std::ios::trunc) << other; }
    mibdb::MibPath path;
    path.Add(Folder());
    mibdb::ModuleIndex index(path);
    mibdb::OidResolver resolver(index);
    for (const mib::MibModule &module : record.modules) {
        const std::vector<mibdb::OidResult> first = resolver.ResolveModule(module);
        if (first.size() != module.definitions.size())
            Fail("not one answer per definition", module.name);
        for (const mibdb::OidResult &oid : first) {
            if (oid.Known() == !oid.reason.empty())
                Fail("an answer with both or neither a number and a reason", oid.reason);
        }
        // Answers kept from the first round say the same.
        const std::vector<mibdb::OidResult> second = resolver.ResolveModule(module);
        for (size_t i = 0; i < first.size(); i++) {
            if (first[i].arcs != second[i].arcs || first[i].reason != second[i].reason)
                Fail("a second round answers differently", module.definitions[i].name);
        }
        for (const mib::MibImport &import : module.imports)
            resolver.DefinitionOf(module, import.symbol);
    }
    return 0;
}
