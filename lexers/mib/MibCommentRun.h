// Comments kept as one node: a run of comments with only blanks and line ends between
// them, whose styles are read again from the text when it is emitted. A word that may
// still change its style holds back every comment after it; as a run they cost one node.
#pragma once

#include <cstdint>

#include "MibKinds.h"

class LexRequest;
class ScanCursor;

namespace mib {

/// Whether every byte from `from` up to `to` is a blank or a line end: a comment that
/// begins at `to` may join a run of comments that ends at `from`.
bool OnlyBlanksBetween(ScanCursor &cursor, int32_t from, int32_t to);

/// Joins the comments at the end of the children of `node` that have only blanks and
/// line ends between them into one run: those after a word that waits, read before any
/// settling. The nodes taken out are released with the tree's next ReleaseAll. True when
/// a run was made.
template <class Node>
bool JoinTrailingComments(Node *node, ScanCursor &cursor) {
    Node *last = node->lastChild;
    if (!last || !IsCommentKind(last->kind))
        return false;
    const int32_t end = last->End();
    Node *first = last;
    while (first->prevSibling && IsCommentKind(first->prevSibling->kind) &&
           OnlyBlanksBetween(cursor, first->prevSibling->End(), first->start))
        first = first->prevSibling;
    if (first == last)
        return last->kind == CtxCommentRun;
    first->kind = CtxCommentRun;
    first->length = end - first->start;
    first->nextSibling = nullptr;
    node->lastChild = first;
    return true;
}

/// Styles the run from `start` to `end` as the comments it holds would be styled each as
/// a node of its own: comments in the comment style, the blanks and line ends between
/// them in `gapStyle`, their parent's. `gapsFixed` when that style is the same in every
/// pass over the same text before the run: then the part before the line where the editor's range
/// begins (LexRequest::stylesKeptBefore) is left as an earlier pass styled it. Returns
/// `end`.
int32_t EmitCommentRun(LexRequest &request, int32_t start, int32_t end, int32_t gapStyle, bool gapsFixed);

}  // namespace mib
