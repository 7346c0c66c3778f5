/*
 * Copies node text out for look-ups; an absent node reads as the empty word, as an overlong one
 * does.
 */
#include "MakeNodeText.h"

namespace make {

int32_t TokenText(MakeLexState &state, const MakeNode *node, char *buffer, int32_t size) {
    if (!node) {
        // The terminator is written without checking size, so the buffer needs at least one byte.
        buffer[0] = 0;
        return 0;
    }
    return state.cursor.CopyText(node->start, node->length, buffer, size);
}

int32_t TokenTextLower(MakeLexState &state, const MakeNode *node, char *buffer) {
    const int32_t count = TokenText(state, node, buffer, 64);
    for (int32_t i = 0; i < count; i++) {
        if (buffer[i] >= 'A' && buffer[i] <= 'Z')
            buffer[i] = char(buffer[i] - 'A' + 'a');
    }
    return count;
}

}  // namespace make
