// Comments kept as one node: a run of comments with only blanks and line ends between
// them, whose styles are read again from the text when it is emitted. A word that may
// still change its style holds back every comment after it; as a run they cost one node.
#pragma once

#include <cstdint>

class LexRequest;
class ScanCursor;

namespace mib {

/// Whether every byte from `from` up to `to` is a blank or a line end: a comment that
/// begins at `to` may join a run of comments that ends at `from`.
bool OnlyBlanksBetween(ScanCursor &cursor, int32_t from, int32_t to);

/// Styles the run from `start` to `end` as the comments it holds would be styled each as
/// a node of its own: comments in the comment style, the blanks and line ends between
/// them in `gapStyle`, their parent's. Returns `end`.
int32_t EmitCommentRun(LexRequest &request, int32_t start, int32_t end, int32_t gapStyle);

}  // namespace mib
