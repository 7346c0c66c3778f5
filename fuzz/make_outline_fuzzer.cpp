// The Make outline over arbitrary text: whatever the bytes, it ends, every name stands in
// the text where its entry says, on the line it says, and every scope is an earlier entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "make/MakeOutline.h"

namespace {

[[noreturn]] void Fail(const char *what, size_t index) {
    std::fprintf(stderr, "make_outline: %s (entry %zu)\n", what, index);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Outline outline = make::OutlineOf(text);
    size_t counted = 0;  // line ends before `line`
    int32_t line = 0;
    for (size_t i = 0; i < outline.entries.size(); i++) {
        const OutlineEntry &entry = outline.entries[i];
        if (entry.position < 0 || entry.length < 0 || size_t(entry.position) + size_t(entry.length) > size)
            Fail("a name outside the text", i);
        if (text.substr(size_t(entry.position), size_t(entry.length)) != entry.name)
            Fail("a name that is not the text at its position", i);
        if (entry.kind >= outline.kindCount)
            Fail("a kind without a name", i);
        if (entry.scope >= int32_t(i) || entry.scope < -1)
            Fail("a scope that is not an earlier entry", i);
        // Lines are counted afresh for every entry: entries need not come in the text's order.
        counted = 0;
        line = 0;
        for (; counted < size_t(entry.position); counted++) {
            const char ch = text[counted];
            if (ch == '\n' || (ch == '\r' && !(counted + 1 < size && text[counted + 1] == '\n')))
                line++;
        }
        if (line != entry.line)
            Fail("a line that is not the name's", i);
    }
    return 0;
}
