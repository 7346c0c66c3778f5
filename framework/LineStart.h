// Where a line begins, found through the document's line numbers alone: the lexers ask the
// document for nothing beyond its length, text, line of a position, levels and styling.
#pragma once

#include <cstdint>

#include "IDocument.h"

/// The start of the line that holds `position`, or `floor` when that line begins before
/// `floor` (or `position` is not past it). Costs about twice the logarithm of the distance
/// to the line start in LineFromPosition calls: two when `position` is a line start.
int32_t LineStartAbove(IDocument *document, int32_t position, int32_t floor);
