/*
 * Moves a pass to another position, setting the document's styling position and the accessor's
 * segment start to the same byte.
 */
#include "LexRequest.h"

LexRequest::LexRequest(IDocument *document, PluginLexer *lexer_, int32_t rangeStart_, int32_t rangeLength_)
    : accessor(document), lexer(lexer_), rangeStart(rangeStart_), rangeLength(rangeLength_), done(false) {}

void LexRequest::RestartAt(int32_t position) {
    const int32_t end = rangeStart + rangeLength;
    if (position >= end) {
        rangeStart = end;
        rangeLength = 0;
        return;
    }
    rangeStart = position;
    rangeLength = end - position;
    accessor.document->StartStyling(position, 31);
    accessor.segmentStart = uint32_t(position);
}

void LexRequest::SkipTo(int32_t position) {
    // Pending styles belong before the jump, so they go out before StartStyling moves the
    // position.
    accessor.FlushStyles();
    accessor.document->StartStyling(position, 31);
    accessor.segmentStart = uint32_t(position);
}
