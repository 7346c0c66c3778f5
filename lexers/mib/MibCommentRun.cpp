#include "MibCommentRun.h"

#include "LexRequest.h"
#include "LineStart.h"
#include "MibKinds.h"
#include "MibTokenizer.h"
#include "ScanCursor.h"

namespace mib {

namespace {

bool IsBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// The first position of the run from `start` on at or after the start of the line that
/// holds `position`, where that line start lies inside the run: a line start is between
/// two tokens of a run, as no comment goes on past a line end.
int32_t FirstLineFrom(LexRequest &request, ScanCursor &cursor, int32_t start, int32_t position) {
    if (start >= position)
        return start;
    const int32_t lineStart = LineStartAbove(request.accessor.document, position, start);
    if (lineStart <= start)
        return start;
    const char before = cursor.At(lineStart - 1, 0);
    return before == '\n' || before == '\r' ? lineStart : start;
}

}  // namespace

bool OnlyBlanksBetween(ScanCursor &cursor, int32_t from, int32_t to) {
    for (int32_t at = from; at < to; at++) {
        if (!IsBlankOrLineEnd(cursor.At(at, 0)))
            return false;
    }
    return true;
}

int32_t EmitCommentRun(LexRequest &request, int32_t start, int32_t end, int32_t gapStyle, bool gapsFixed) {
    ScanCursor cursor(request.accessor);
    const int32_t documentLength = request.accessor.documentLength;
    // The request takes the styles from the line where its range begins.
    int32_t at = FirstLineFrom(request, cursor, start, request.rangeStart);
    if (gapsFixed && request.stylesKeptBefore > request.rangeStart && !request.done) {
        // The editor's styles before its own range are those an earlier pass wrote over the
        // same text, and a run's cannot have changed since (its comments and its gaps keep
        // their styles whatever follows): a pass that began further back, at a word that
        // waits, does not send them again.
        int32_t kept = FirstLineFrom(request, cursor, start, request.stylesKeptBefore);
        if (kept > end)
            kept = end;
        if (kept > at && uint32_t(kept) > request.accessor.segmentStart) {
            request.SkipTo(kept);
            at = kept;
        }
    }
    while (at < end && !request.done) {
        int32_t comment = at;
        while (comment < end && IsBlankOrLineEnd(cursor.At(comment, 0)))
            comment++;
        if (comment > at)
            request.ColourTo(comment - 1, gapStyle);
        if (comment >= end)
            break;
        // Every run begins, and goes on after its blanks, with the "--" of a comment.
        int32_t commentEnd = CommentEnd(cursor, comment, documentLength);
        if (commentEnd > end)
            commentEnd = end;
        request.ColourTo(commentEnd - 1, StyleComment);
        at = commentEnd;
    }
    return end;
}

}  // namespace mib
