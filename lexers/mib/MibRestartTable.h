// The positions at which a MIB pass may begin with an empty context tree.
#pragma once

#include <cstdint>

namespace mib {

/// Restart points in ascending order, at least `restartSpacing` bytes apart, kept by the
/// lexer object from pass to pass in a raw array that grows in place. Entry 0 is 0
/// whenever the array exists; without it every pass begins at 0.
class MibRestartTable {
public:
    static constexpr int32_t initialCapacity = 128;
    static constexpr int32_t spacing = 256;

    MibRestartTable();
    ~MibRestartTable();
    MibRestartTable(const MibRestartTable &) = delete;
    MibRestartTable &operator=(const MibRestartTable &) = delete;

    /// The index of the last point at or before `position`; the table must exist.
    int32_t Find(int32_t position) const;
    /// Drops every point after entry `index`.
    void CutBack(int32_t index) { restartCount = index + 1; }
    /// Records `position` if it lies at least `restartSpacing` past the last point;
    /// when the array is full and cannot grow, nothing is recorded.
    void Record(int32_t position);
    /// Drops every point but entry 0.
    void Reset() { restartCount = restartPoints ? 1 : 0; }
    /// Frees the array; the table then has no points and records none.
    void Release();

    int32_t *restartPoints;
    int32_t restartCount;
    int32_t restartCapacity;
    int32_t restartSpacing;
};

}  // namespace mib
