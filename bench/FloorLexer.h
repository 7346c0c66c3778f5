// The floor every lexer is measured against: a pass that only reads and styles.
#pragma once

#include <cstdint>

#include "LexRequest.h"
#include "PluginLexer.h"

/// A lexer whose pass reads every byte and styles it byte by byte, so a benchmark
/// sees the accessor alone.
class FloorLexer : public PluginLexer {
public:
    void DoLex(LexRequest &request) override {
        request.RestartAt(request.rangeStart);
        const int32_t end = request.RangeEnd();
        for (int32_t position = request.rangeStart; position < end; position++) {
            const char ch = request.accessor.CharAt(position, ' ');
            request.ColourTo(position, ch & 7);
        }
    }
};
