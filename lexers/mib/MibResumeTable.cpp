/*
 * Holds saved states in position order with their trees back to back in one node vector, so the
 * last state left tells where both are cut; one window state has its own buffer.
 */
#include "MibResumeTable.h"

#include <algorithm>
#include <new>

namespace mib {

const MibResumePoint *MibResumeTable::Find(int32_t position) {
    const auto after =
        std::upper_bound(points.begin(), points.end(), position,
                         [](int32_t p, const MibResumePoint &point) { return p < point.position; });
    points.erase(after, points.end());
    nodes.resize(points.empty() ? 0 : size_t(points.back().firstNode + points.back().nodeCount));
    if (hasWindow && window.position > position)
        hasWindow = false;
    // On a tie the window state wins; NodesOf knows it by address, so a copy would not do.
    if (hasWindow && (points.empty() || window.position >= points.back().position))
        return &window;
    return points.empty() ? nullptr : &points.back();
}

void MibResumeTable::RecordWindow(const MibResumePoint &point, const MibSavedNode *saved) {
    window = point;
    std::copy(saved, saved + point.nodeCount, windowNodes);
    hasWindow = true;
}

void MibResumeTable::Record(const MibResumePoint &point, const MibSavedNode *saved) {
    // With a spacing of 16384, a state at 30000 is skipped after one at 20000 (both block 1),
    // while 33000 opens block 2.
    if (!points.empty() && point.position / spacing <= points.back().position / spacing)
        return;
    // Both vectors get their room before either changes, so the appends below cannot throw and
    // leave them out of step.
    try {
        // Doubling, so that saving a state costs a constant on average.
        if (points.size() == points.capacity())
            points.reserve(std::max<size_t>(64, points.capacity() * 2));
        if (nodes.size() + size_t(point.nodeCount) > nodes.capacity())
            nodes.reserve(std::max(nodes.size() + size_t(point.nodeCount), nodes.capacity() * 2));
    } catch (const std::bad_alloc &) {
        return;
    }
    MibResumePoint recorded = point;
    recorded.firstNode = int32_t(nodes.size());
    nodes.insert(nodes.end(), saved, saved + point.nodeCount);
    points.push_back(recorded);
}

void MibResumeTable::Clear() {
    points.clear();
    nodes.clear();
    hasWindow = false;
}

}  // namespace mib
