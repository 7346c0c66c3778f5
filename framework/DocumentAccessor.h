// Buffered reading and styling of one document during one styling call.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

#include "IDocument.h"

#if defined(__SSE2__) && defined(__GNUC__)
/// Sixteen bytes of each style, so that a run's bytes are stored from one load.
struct StylePatterns {
    alignas(16) uint8_t of[256][16] = {};
    constexpr StylePatterns() {
        for (int style = 0; style < 256; style++)
            for (uint8_t &byte : of[style])
                byte = uint8_t(style);
    }
};
inline constexpr StylePatterns stylePatterns{};
#endif

/// A 4000-byte read window over the document and a 4000-byte style buffer, so that a
/// lexer reads one byte at a time for the cost of a bounds test and styles reach the
/// document in large pieces.
class DocumentAccessor {
public:
    static constexpr int windowSize = 4000;
    static constexpr int styleBufferSize = 4000;
    /// How far before a missed position a refill starts, so short look-backs stay inside.
    static constexpr int fillLookBehind = 500;
    static constexpr int32_t emptyWindow = INT32_MAX;
    /// How far StyleRuns may write past the runs it styles.
    static constexpr int runSlack = 32;
    /// How many bytes, all zero, follow the window's last byte in the buffer: a scan that
    /// stops at a zero may read a block of that many from any byte up to it.
    static constexpr int readSlack = 16;

    explicit DocumentAccessor(IDocument *document);
    DocumentAccessor(const DocumentAccessor &) = delete;
    DocumentAccessor &operator=(const DocumentAccessor &) = delete;

    /// The byte at `position`, or `defaultByte` outside the document.
    char CharAt(int32_t position, char defaultByte) {
        if (position >= windowStart && position < windowEnd)
            return buffer[position - windowStart];
        Fill(position);
        if (position >= windowStart && position < windowEnd)
            return buffer[position - windowStart];
        return defaultByte;
    }

    /// The byte at a position the caller knows to lie inside the document; a position
    /// outside it reads as 0 rather than past the buffer.
    char RawCharAt(int32_t position) {
        if (position < windowStart || position >= windowEnd) {
            Fill(position);
            if (position < windowStart || position >= windowEnd)
                return 0;
        }
        return buffer[position - windowStart];
    }

    /// Reloads the window around `position`.
    void Fill(int32_t position);
    /// Fill, with the window ending at `end` at the latest (after `position`), so that a scan
    /// of the window stops there.
    void FillUntil(int32_t position, int32_t end);
    /// Styles from `segmentStart` up to and including `position`.
    void StyleTo(int32_t position, char style) {
        // Short runs that fit the buffer are the common case: keep them out of a call. The
        // run is counted unsigned, so a position before the segment is a long run.
        const uint32_t run = uint32_t(position) - segmentStart + 1;
        if (run - 1 < 16 && styleCount + 16 < styleBufferSize) {
            // Sixteen bytes in two stores; those past the run are overwritten later and
            // never sent.
            char *out = styleBuffer + styleCount;
            const uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(style);
            std::memcpy(out, &pattern, sizeof pattern);
            std::memcpy(out + 8, &pattern, sizeof pattern);
            styleCount += int32_t(run);
            segmentStart = uint32_t(position) + 1;
            return;
        }
        StyleRun(position, style);
    }
    /// StyleTo for runs that are long or do not fit the buffer.
    void StyleRun(int32_t position, char style);
    /// As StyleTo(start + ends[k] - 1, styles[k]) for k from 0 to count - 1, where the runs
    /// begin at the segment's start, rise, and fit the buffer with room to spare: then in
    /// one go, and true. False, with nothing styled, for anything else.
    bool StyleRuns(int32_t start, const int32_t *ends, const uint8_t *styles, int count) {
        const int32_t length = ends[count - 1];
        if (uint32_t(start) != segmentStart || styleCount + length + runSlack >= styleBufferSize)
            return false;
        // Whole stores, up to 32 bytes past a run: those are overwritten by the next run,
        // and those past the last are never sent.
        char *out = styleBuffer + styleCount;
        int32_t from = 0;
        for (int k = 0; k < count; k++) {
            const int32_t end = ends[k];
            // A run of 32 bytes or fewer, the usual, is stored with no test of its length.
#if defined(__SSE2__) && defined(__GNUC__)
            const __m128i pattern =
                _mm_load_si128(reinterpret_cast<const __m128i *>(stylePatterns.of[styles[k]]));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + from), pattern);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + from + 16), pattern);
            for (int32_t at = from + 32; at < end; at += 32) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), pattern);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 16), pattern);
            }
#else
            const uint64_t pattern = 0x0101010101010101ull * styles[k];
            std::memcpy(out + from, &pattern, sizeof pattern);
            std::memcpy(out + from + 8, &pattern, sizeof pattern);
            std::memcpy(out + from + 16, &pattern, sizeof pattern);
            std::memcpy(out + from + 24, &pattern, sizeof pattern);
            for (int32_t at = from + 32; at < end; at += 32) {
                std::memcpy(out + at, &pattern, sizeof pattern);
                std::memcpy(out + at + 8, &pattern, sizeof pattern);
                std::memcpy(out + at + 16, &pattern, sizeof pattern);
                std::memcpy(out + at + 24, &pattern, sizeof pattern);
            }
#endif
            from = end;
        }
        styleCount += length;
        segmentStart = uint32_t(start) + uint32_t(length);
        return true;
    }
    /// Sends the buffered styles and empties the read window.
    void Flush();
    /// Sends the buffered styles.
    void FlushStyles();
    /// Tells the styling that a run which begins at `start` in `style` and goes on to `end`
    /// or further need not send its styles before `end`: the document holds them so already.
    /// For the next run that begins at `start` only.
    void KeepRun(int32_t start, char style, int32_t end) {
        keptRunStart = start;
        keptRunStyle = style;
        keptRunEnd = end;
    }

    IDocument *document;

private:
    // The read window; lexers see it only through the ScanCursor, which keeps its bounds.
    friend class ScanCursor;
    char buffer[windowSize + readSlack];
    int32_t windowStart;
    int32_t windowEnd;

public:
    int32_t documentLength;
    char styleBuffer[styleBufferSize];
    int32_t styleCount;
    uint32_t segmentStart;

private:
    // KeepRun's run, -1 for none. Only long runs are looked at (StyleRun).
    int64_t keptRunStart = -1;
    int32_t keptRunEnd = 0;
    char keptRunStyle = 0;
};
