// The copy with which the catalogue hands texts to the host's buffers.
#pragma once

/// Writes exactly `bufferLength` units into `buffer`: the zero-terminated `text`, then zeros
/// up to the end. A text as long as the buffer or longer is cut to the buffer and left
/// without a terminating zero. A length of 0 or less, or a null buffer, writes nothing.
template <typename Unit, typename SourceUnit>
void BoundedCopy(Unit *buffer, int bufferLength, const SourceUnit *text) {
    if (!buffer)
        return;
    int i = 0;
    for (; i < bufferLength && text[i] != 0; i++)
        buffer[i] = Unit(text[i]);
    for (; i < bufferLength; i++)
        buffer[i] = Unit(0);
}
