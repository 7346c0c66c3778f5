#include "LineStart.h"

int32_t LineStartAbove(IDocument *document, int32_t position, int32_t floor) {
    if (position <= floor)
        return floor;
    const int32_t line = document->LineFromPosition(position);
    // Step back in doubling strides until a position is on an earlier line (or the floor is
    // reached), then halve the gap between that position and the last one on the line.
    int32_t onLine = position;
    int32_t before = floor;
    int32_t stride = 1;
    for (;;) {
        const int32_t probe = onLine - floor > stride ? onLine - stride : floor;
        if (document->LineFromPosition(probe) != line) {
            before = probe;
            break;
        }
        if (probe == floor)
            return floor;
        onLine = probe;
        if (stride < (1 << 30))
            stride *= 2;
    }
    while (onLine - before > 1) {
        const int32_t middle = before + (onLine - before) / 2;
        if (document->LineFromPosition(middle) == line)
            onLine = middle;
        else
            before = middle;
    }
    return onLine;
}
