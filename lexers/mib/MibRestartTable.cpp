/*
 * Keeps ascending positions in a malloc'd array: new ones go on the end, lookup halves the range,
 * and a failed first allocation leaves an empty table that records nothing.
 */
#include "MibRestartTable.h"

#include <cstdlib>

namespace mib {

MibRestartTable::MibRestartTable()
    : restartPoints(nullptr), restartCount(0), restartCapacity(initialCapacity), restartSpacing(spacing) {
    restartPoints = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * size_t(restartCapacity)));
    if (restartPoints) {
        restartPoints[0] = 0;
        restartCount = 1;
    } else {
        restartCapacity = 0;
    }
}

MibRestartTable::~MibRestartTable() {
    Release();
}

void MibRestartTable::Release() {
    std::free(restartPoints);
    restartPoints = nullptr;
    restartCapacity = 0;
    restartCount = 0;
}

int32_t MibRestartTable::Find(int32_t position) const {
    int32_t lo = 0;
    int32_t n = restartCount;
    // The answer stays within the `n` entries from `lo`: with 0, 300, 600 and position 450, 300
    // moves `lo` to 1, then 600 cuts `n` to 1.
    while (n > 1) {
        const int32_t half = n / 2;
        if (restartPoints[lo + half] > position) {
            n = half;
        } else {
            lo += half;
            n -= half;
        }
    }
    return lo;
}

void MibRestartTable::Record(int32_t position) {
    if (!restartPoints || restartCount < 1)
        return;
    // Summed in 64 bits, since a last point near INT32_MAX would overflow.
    if (int64_t(position) < int64_t(restartPoints[restartCount - 1]) + restartSpacing)
        return;
    if (restartCount == restartCapacity) {
        if (restartCapacity > INT32_MAX / 2)
            return;
        const int32_t capacity = restartCapacity * 2;
        // A failed realloc leaves the old array valid, so the member keeps it.
        void *grown = std::realloc(restartPoints, sizeof(int32_t) * size_t(capacity));
        if (!grown)
            return;
        restartPoints = static_cast<int32_t *>(grown);
        restartCapacity = capacity;
    }
    restartPoints[restartCount++] = position;
}

}  // namespace mib
