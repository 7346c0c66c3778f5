// A test's hold on the node creations of a lexer's passes.
#pragma once

#include <cstdint>

/// Lets a test make the N-th node creation of a pass fail, and see how many a pass made.
struct NodeAllocationProbe {
    int32_t failAt = 0;         // 0: no creation fails
    int32_t lastPassCount = 0;  // creations attempted by the last pass, failed ones included
};
