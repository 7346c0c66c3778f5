// One styling call: the accessor, the lexer that runs and the range to style.
#pragma once

#include <cstdint>

#include "DocumentAccessor.h"

class PluginLexer;

/// The state of one Lex or Fold call. All styling is clamped to the requested range,
/// and `done` rises once the last position of the range has been styled.
class LexRequest {
public:
    LexRequest(IDocument *document, PluginLexer *lexer, int32_t rangeStart, int32_t rangeLength);

    /// Starts styling at `position` and makes it the start of the range; the end stays.
    void RestartAt(int32_t position);
    /// Goes on styling at `position`, after the first unstyled position and inside the
    /// range, leaving the styles between as they are: text the caller knows an earlier
    /// pass styled as this one would.
    void SkipTo(int32_t position);
    /// Styles from the first unstyled position of the pass up to `position` inclusive,
    /// clamped to the range.
    void ColourTo(int32_t position, int style) {
        if (position < rangeStart || done)
            return;
        const int32_t end = rangeStart + rangeLength;
        if (int64_t(position) + 1 < end) {
            accessor.StyleTo(position, char(style));  // inside the range: the common case
            return;
        }
        position = end - 1;
        done = true;
        if (rangeLength <= 0)
            return;
        accessor.StyleTo(position, char(style));
    }

    /// ColourTo for text styled before the pass has read all it depends on: it never ends the
    /// pass, which must still read to where it may stop; the ColourTo that styles the range's
    /// last byte later does.
    void ColourEarly(int32_t position, int style) {
        if (position < rangeStart || done || rangeLength <= 0)
            return;
        const int32_t end = rangeStart + rangeLength;
        accessor.StyleTo(int64_t(position) + 1 < end ? position : end - 1, char(style));
    }

    /// As ColourTo(start + ends[k] - 1, styles[k]) for k from 0 to count - 1, with `ends`
    /// rising from above 0: the runs of one line at once where they lie inside the range.
    void ColourRuns(int32_t start, const int32_t *ends, const uint8_t *styles, int count) {
        if (count <= 0)
            return;
        if (start >= rangeStart && !done &&
            int64_t(start) + ends[count - 1] < int64_t(rangeStart) + rangeLength &&
            accessor.StyleRuns(start, ends, styles, count))
            return;
        for (int k = 0; k < count; k++)
            ColourTo(start + ends[k] - 1, styles[k]);
    }

    int32_t RangeEnd() const { return rangeStart + rangeLength; }

    DocumentAccessor accessor;
    PluginLexer *lexer;
    int32_t rangeStart;
    int32_t rangeLength;
    bool done;
    /// Up to here (0: nowhere) the styles in the document are those an earlier pass of
    /// this lexer wrote over the same text, as the editor asks for styles from its styled
    /// position on; set by a lexer that knows, for text whose styles nothing later changes.
    int32_t stylesKeptBefore = 0;
};
