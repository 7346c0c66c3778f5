/*
 * Turns an outline into the flat list of rows that stands for a tree, and finds the smallest
 * replacement it can between two such lists. Depth alone carries the nesting: a row's subtree is
 * the run of deeper rows after it. The comparison therefore widens a changed range until it cuts
 * no subtree in two.
 */
#include "OutlineRows.h"

#include <cstdint>
#include <cstring>

namespace {

bool SameRow(const OutlineRow &a, const OutlineRow &b) {
    // Only what is drawn counts. Line and position are left out, or one typed line would make
    // every row after it differ.
    return a.depth == b.depth && a.label == b.label;
}

/// Where the subtrees of rows [from, end) end: at least `end`.
size_t SubtreesEnd(const std::vector<OutlineRow> &rows, size_t from, size_t end) {
    // An empty range leaves this at INT32_MAX, which no depth exceeds, so `end` stays where it is.
    int32_t shallowest = INT32_MAX;
    for (size_t i = from; i < end; i++)
        shallowest = rows[i].depth < shallowest ? rows[i].depth : shallowest;
    while (end < rows.size() && rows[end].depth > shallowest)
        end++;
    return end;
}

}  // namespace

RowChange ChangedRows(const std::vector<OutlineRow> &drawn, const std::vector<OutlineRow> &next) {
    RowChange change;
    const size_t shorter = drawn.size() < next.size() ? drawn.size() : next.size();
    while (change.first < shorter && SameRow(drawn[change.first], next[change.first]))
        change.first++;
    size_t same = 0;  // rows alike at the end
    // The bound keeps the two ends from overlapping: from a, a to a single a, the first row
    // matches at the start and none is left for the end.
    while (same < shorter - change.first &&
           SameRow(drawn[drawn.size() - 1 - same], next[next.size() - 1 - same]))
        same++;
    // The rows at the end stay only where no changed row encloses them, in either list.
    for (;;) {
        // If the heading A over b and c becomes X, b and c match at the end but sit under a
        // changed row, so `same` falls from 2 to 0. The smaller rest of the two lists is taken,
        // and as `same` can only shrink, the loop ends.
        const size_t oldEnd = SubtreesEnd(drawn, change.first, drawn.size() - same);
        const size_t newEnd = SubtreesEnd(next, change.first, next.size() - same);
        const size_t kept =
            drawn.size() - oldEnd < next.size() - newEnd ? drawn.size() - oldEnd : next.size() - newEnd;
        if (kept == same)
            break;
        same = kept;
    }
    change.oldEnd = drawn.size() - same;
    change.newEnd = next.size() - same;
    return change;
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

std::vector<OutlineRow> MakeOutlineRows(const Outline &outline, size_t perHeading) {
    struct Group {
        const char *heading;
        const char *kind;
    };
    // ORDER: the panel's, top to bottom.
    static const Group groups[] = {
        {"Targets", "target"}, {"Variables", "variable"}, {"Macros", "macro"}, {"Includes", "include"}};
    std::vector<OutlineRow> rows;
    for (const Group &group : groups) {
        size_t listed = 0;
        for (const OutlineEntry &entry : outline.entries) {
            if (std::strcmp(outline.KindName(entry), group.kind) != 0)
                continue;
            if (listed == 0)
                rows.push_back(OutlineRow{0, group.heading, -1, -1});
            // Counting goes on past the limit: 2003 targets with a limit of 2000 give 2000 rows
            // and "... 3 more".
            if (++listed <= perHeading)
                rows.push_back(RowOf(entry, 1));
        }
        if (listed > perHeading)
            rows.push_back(OutlineRow{1, "... " + std::to_string(listed - perHeading) + " more", -1, -1});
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
        // The scope's depth is already known here: scopes -1, 0 and 1 in turn give depths 0, 1 and
        // 2.
        depths[i] = scoped ? depths[size_t(entry.scope)] + 1 : 0;
        rows.push_back(RowOf(entry, depths[i]));
    }
    return rows;
}
