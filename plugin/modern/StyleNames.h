// The names and descriptions of every style number the two lexers write, for hosts
// that list styles in their settings.
#pragma once

#include <cstdint>

/// One style number as hosts of the fifth lexer interface see it. Numbers that a lexer
/// never writes keep empty texts.
struct StyleName {
    int32_t number;
    const char *name;         // stable, "make.target"-like
    const char *tags;         // space-separated, most general first
    const char *description;  // what the style shows
};

/// The styles of one lexer, indexed by style number from 0 to the highest it writes.
struct StyleNameTable {
    const StyleName *rows;
    int32_t count;

    /// The row of `style`, or null when the lexer has no such number.
    const StyleName *Find(int style) const { return style >= 0 && style < count ? &rows[style] : nullptr; }
};

/// Whether every row holds the number of its index, as Find relies on.
constexpr bool StyleRowsInOrder(const StyleName *rows, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        if (rows[i].number != i)
            return false;
    }
    return true;
}

extern const StyleNameTable makeStyleNames;
extern const StyleNameTable mibStyleNames;
