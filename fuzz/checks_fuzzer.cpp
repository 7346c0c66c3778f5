// The checks of any text, read as a Makefile and as MIB modules: they must end, and every
// finding must lie within the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "MakeChecks.h"
#include "MibChecks.h"
#include "ModuleIndex.h"

namespace {

void ExpectInside(const std::vector<Finding> &findings, size_t size) {
    for (const Finding &finding : findings) {
        if (finding.position < 0 || finding.length < 0 ||
            size_t(finding.position) + size_t(finding.length) > size)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    ExpectInside(MakeChecks(text), size);
    // No folders: the imports name modules that are not found, which is checked too.
    mibdb::ModuleIndex none{mibdb::MibPath()};
    CheckContext context;
    context.modules = &none;
    ExpectInside(MibChecks(text, context), size);
    return 0;
}
