#include "OutlineRows.h"

#include <cstring>

bool SameTree(const std::vector<OutlineRow> &a, const std::vector<OutlineRow> &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].depth != b[i].depth || a[i].label != b[i].label)
            return false;
    }
    return true;
}

namespace {

OutlineRow RowOf(const OutlineEntry &entry, int32_t depth) {
    OutlineRow row;
    row.depth = depth;
    row.label = entry.name;
    row.line = entry.line;
    row.position = entry.position;
    return row;
}

}  // namespace

std::vector<OutlineRow> MakeOutlineRows(const Outline &outline) {
    struct Group {
        const char *heading;
        const char *kind;
    };
    // ORDER: the panel's, top to bottom.
    static const Group groups[] = {
        {"Targets", "target"}, {"Variables", "variable"}, {"Macros", "macro"}, {"Includes", "include"}};
    std::vector<OutlineRow> rows;
    for (const Group &group : groups) {
        const size_t heading = rows.size();
        for (const OutlineEntry &entry : outline.entries) {
            if (std::strcmp(outline.KindName(entry), group.kind) != 0)
                continue;
            if (rows.size() == heading)
                rows.push_back(OutlineRow{0, group.heading, -1, -1});
            rows.push_back(RowOf(entry, 1));
        }
    }
    return rows;
}

std::vector<OutlineRow> PlainOutlineRows(const Outline &outline) {
    std::vector<OutlineRow> rows;
    std::vector<int32_t> depths(outline.entries.size(), 0);
    for (size_t i = 0; i < outline.entries.size(); i++) {
        const OutlineEntry &entry = outline.entries[i];
        // Scopes come before what they enclose; any other index is treated as the top.
        const bool scoped = entry.scope >= 0 && size_t(entry.scope) < i;
        depths[i] = scoped ? depths[size_t(entry.scope)] + 1 : 0;
        rows.push_back(RowOf(entry, depths[i]));
    }
    return rows;
}
