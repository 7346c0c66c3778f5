#include "MibCommentRun.h"

#include "LexRequest.h"
#include "MibKinds.h"
#include "MibTokenizer.h"
#include "ScanCursor.h"

namespace mib {

namespace {

bool IsBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// The first position of the run from `start` on whose styles the request still takes:
/// the start of the line where its range begins, where that lies inside the run. A line
/// start is between two tokens of a run, as no comment goes on past a line end.
int32_t FirstStyledLine(LexRequest &request, ScanCursor &cursor, int32_t start) {
    if (start >= request.rangeStart)
        return start;
    IDocument *document = request.accessor.document;
    const int32_t lineStart = document->LineStart(document->LineFromPosition(request.rangeStart));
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

int32_t EmitCommentRun(LexRequest &request, int32_t start, int32_t end, int32_t gapStyle) {
    ScanCursor cursor(request.accessor);
    const int32_t documentLength = request.accessor.documentLength;
    int32_t at = FirstStyledLine(request, cursor, start);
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
