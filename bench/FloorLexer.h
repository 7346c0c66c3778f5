// The floor every lexer is measured against: a pass that only reads and styles.
#pragma once

#include <cstdint>

#include "LexRequest.h"
#include "PluginLexer.h"
#include "ScanCursor.h"

/// A lexer whose pass reads every byte in blocks through the scanning cursor, styles each
/// line in one run and writes one fold level per line: the least any lexer that folds has
/// to do, so a benchmark sees the accessor and the document alone.
class FloorLexer : public PluginLexer {
public:
    void DoLex(LexRequest &request) override {
        request.RestartAt(request.rangeStart);
        ScanCursor cursor(request.accessor);
        IDocument *document = request.accessor.document;
        const int32_t end = request.RangeEnd();
        int32_t line = document->LineFromPosition(request.rangeStart);
        for (int32_t position = request.rangeStart; position < end && !request.done; line++) {
            const int32_t lineEnd = cursor.FindLineEnd(position, end);
            const int32_t next = lineEnd < end ? lineEnd + cursor.LineEndLength(lineEnd) : end;
            request.ColourTo(next - 1, line & 7);
            document->SetLevel(line, 0x400);
            position = next;
        }
    }
};
