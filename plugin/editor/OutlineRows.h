// What the outline panel shows for a document: rows of a tree in the order they are drawn,
// each with its depth and the place in the text it stands for. Plain data, so that what the
// panel lists is tested without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Outline.h"

/// One row of the panel's tree. A group heading ("Targets") has no place in the text.
struct OutlineRow {
    int32_t depth = 0;
    std::string label;
    int32_t line = -1;      // 0-based; -1 for a heading
    int32_t position = -1;  // byte offset of the name
};

/// What differs between the rows drawn and the rows to draw: the old rows [first, oldEnd)
/// give way to the new rows [first, newEnd); the rows before are the same, and so are those
/// after, one for one. Each range holds whole subtrees, so that the old ones can be taken out
/// of a tree and the new ones put in under parents that stay.
struct RowChange {
    size_t first = 0;
    size_t oldEnd = 0;
    size_t newEnd = 0;
};
RowChange ChangedRows(const std::vector<OutlineRow> &drawn, const std::vector<OutlineRow> &next);

/// A Makefile's rows: headings "Targets", "Variables", "Macros" and "Includes", each with its
/// entries in the order of the text; empty headings left out. A heading lists at most
/// `perHeading` entries, then a row that says how many more there are: a tree of many
/// thousand rows helps nobody and takes long to draw.
std::vector<OutlineRow> MakeOutlineRows(const Outline &outline, size_t perHeading = 2000);

/// Every entry nested by its scope, labelled by its name: for an outline of any lexer.
std::vector<OutlineRow> PlainOutlineRows(const Outline &outline);
