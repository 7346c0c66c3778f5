// Where a Makefile pass sends the styles of a line it emits: to the request, and to the
// runs the line's record keeps.
#pragma once

#include <cstdint>

#include "LexRequest.h"
#include "MakeLineRecord.h"

namespace make {

/// Styles early through the request and keeps the runs too.
struct EarlySink {
    LexRequest &request;
    StyleRuns &runs;
    void ColourTo(int32_t position, int style) {
        request.ColourEarly(position, style);
        runs.ColourTo(position, style);
    }
};

/// Styles through the request and keeps the runs too.
struct KeepingSink {
    LexRequest &request;
    StyleRuns &runs;
    void ColourTo(int32_t position, int style) {
        request.ColourTo(position, style);
        runs.ColourTo(position, style);
    }
};

}  // namespace make
