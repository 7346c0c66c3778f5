/*
 * Refills the read window around a missed position and gathers style runs so that the document
 * gets them in large pieces. Runs must come in rising order: segmentStart is where the next one
 * begins, and SetStyles and SetStyleFor are given a count, not a position.
 */
#include "DocumentAccessor.h"

#include <cstring>

DocumentAccessor::DocumentAccessor(IDocument *document_)
    : document(document_),
      windowStart(emptyWindow),
      windowEnd(0),
      documentLength(document_->Length()),
      styleCount(0),
      segmentStart(0) {
    std::memset(buffer, 0, readSlack);
    if (documentLength < 0)
        documentLength = 0;
}

void DocumentAccessor::Fill(int32_t position) {
    // 64-bit arithmetic: positions near either end of the 32-bit range must not wrap.
    int64_t start = int64_t(position) - fillLookBehind;
    // Near the end the window slides back to stay full: with 10000 bytes, position 9000 first
    // gives 8500, then 6000 to 10000.
    if (start + windowSize > documentLength)
        start = int64_t(documentLength) - windowSize;
    if (start < 0)
        start = 0;
    int64_t end = start + windowSize;
    if (end > documentLength)
        end = documentLength;
    windowStart = int32_t(start);
    windowEnd = int32_t(end);
    const int32_t count = windowEnd - windowStart;
    if (count > 0)
        document->GetCharRange(buffer, windowStart, count);
    std::memset(buffer + (count > 0 ? count : 0), 0, readSlack);
}

void DocumentAccessor::FillUntil(int32_t position, int32_t end) {
    int64_t start = int64_t(position) - fillLookBehind;
    if (start < 0)
        start = 0;
    int64_t stop = start + windowSize;
    if (stop > end)
        stop = end;
    if (stop > documentLength)
        stop = documentLength;
    // A window cut at or before `position` would miss the very byte asked for.
    if (stop <= position) {
        Fill(position);
        return;
    }
    windowStart = int32_t(start);
    windowEnd = int32_t(stop);
    const int32_t count = windowEnd - windowStart;
    document->GetCharRange(buffer, windowStart, count);
    buffer[count] = 0;
}

void DocumentAccessor::StyleRun(int32_t position, char style) {
    if (int64_t(position) < int64_t(segmentStart))
        return;
    // The mark is cleared even when the style differs or the run stops short of keptRunEnd; such a
    // run is sent whole.
    if (keptRunStart == int64_t(segmentStart)) {
        keptRunStart = -1;
        if (style == keptRunStyle && position >= keptRunEnd - 1 && keptRunEnd > int32_t(segmentStart)) {
            // What the document holds already is not sent again.
            FlushStyles();
            // Buffered styles belong before the skipped stretch, so they must go out before the
            // styling position moves.
            document->StartStyling(keptRunEnd, 31);
            segmentStart = uint32_t(keptRunEnd);
            if (position < keptRunEnd)
                return;
        }
    }
    const int64_t run = int64_t(position) - int64_t(segmentStart) + 1;
    // With 3000 styles buffered, a run of 1000 flushes and is then copied; one of 4000 fails the
    // second test too.
    if (styleCount + run >= styleBufferSize)
        Flush();
    if (styleCount + run >= styleBufferSize) {
        // A long run of one style goes out at once, without copying.
        document->SetStyleFor(int32_t(run), style);
    } else {
        std::memset(styleBuffer + styleCount, static_cast<unsigned char>(style), size_t(run));
        styleCount += int32_t(run);
    }
    segmentStart = uint32_t(position) + 1;
}

void DocumentAccessor::Flush() {
    // No position can lie in this window, so the next read fetches from the document again.
    windowStart = emptyWindow;
    FlushStyles();
}

void DocumentAccessor::FlushStyles() {
    if (styleCount > 0) {
        document->SetStyles(styleCount, styleBuffer);
        styleCount = 0;
    }
}
