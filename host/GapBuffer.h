// A byte sequence with a movable gap, as an editor keeps its text: an edit moves only
// the bytes between the gap and the edited place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

/// Bytes in a `Container` (std::string or std::vector<char>) with a gap inside it. Edits
/// near the last one cost what they insert or delete, not the length of what follows, so
/// that an edit leaves the caches as an editor's edit does; Contiguous closes the gap and
/// hands the container itself out.
template <class Container>
class GapBuffer {
public:
    explicit GapBuffer(Container bytes = Container()) { Assign(std::move(bytes)); }

    void Assign(Container bytes) {
        storage = std::move(bytes);
        length = storage.size();
        gapStart = length;
        gapLength = 0;
    }

    size_t Size() const { return length; }
    char At(size_t position) const { return storage[position < gapStart ? position : position + gapLength]; }

    /// Inserts `count` bytes at `position`: a copy of `bytes`, or `fill` each when it is null.
    void Insert(size_t position, const char *bytes, size_t count, char fill = 0) {
        if (count == 0)
            return;
        Reserve(count);
        MoveGapTo(position);
        char *out = storage.data() + gapStart;
        if (bytes)
            std::memcpy(out, bytes, count);
        else
            std::memset(out, static_cast<unsigned char>(fill), count);
        gapStart += count;
        gapLength -= count;
        length += count;
    }
    void Erase(size_t position, size_t count) {
        if (count == 0)
            return;
        if (gapStart == position + count) {
            gapStart = position;  // the bytes just before the gap: it grows down over them
        } else {
            MoveGapTo(position);
        }
        gapLength += count;
        length -= count;
    }

    /// Copies the `count` bytes from `position` to `out`.
    void CopyOut(char *out, size_t position, size_t count) const {
        const size_t before = position < gapStart ? std::min(count, gapStart - position) : 0;
        if (before > 0)
            std::memcpy(out, storage.data() + position, before);
        if (count > before)
            std::memcpy(out + before, storage.data() + position + before + gapLength, count - before);
    }
    /// Overwrites the `count` bytes from `position` with `bytes`, or with `fill` when it is null.
    void Write(size_t position, const char *bytes, size_t count, char fill = 0) {
        const size_t before = position < gapStart ? std::min(count, gapStart - position) : 0;
        char *data = storage.data();
        Put(data + position, bytes, before, fill);
        if (count > before)
            Put(data + position + before + gapLength, bytes ? bytes + before : nullptr, count - before, fill);
    }

    /// The bytes without a gap: the container itself, valid until the next edit.
    const Container &Contiguous() {
        MoveGapTo(length);
        storage.resize(length);
        gapLength = 0;
        return storage;
    }

private:
    static void Put(char *out, const char *bytes, size_t count, char fill) {
        if (count == 0)
            return;
        if (bytes)
            std::memcpy(out, bytes, count);
        else
            std::memset(out, static_cast<unsigned char>(fill), count);
    }

    /// Makes the gap at least `count` bytes long; it grows with the text, so that a long
    /// run of insertions moves the text now and then only.
    void Reserve(size_t count) {
        if (gapLength >= count)
            return;
        MoveGapTo(length);
        const size_t grown = length + std::max(count, length / 16 + 256);
        storage.resize(grown);
        gapLength = grown - length;
    }

    void MoveGapTo(size_t position) {
        if (position == gapStart || gapLength == 0) {
            gapStart = position;
            return;
        }
        char *data = storage.data();
        if (position < gapStart)
            std::memmove(data + position + gapLength, data + position, gapStart - position);
        else
            std::memmove(data + gapStart, data + gapStart + gapLength, position - gapStart);
        gapStart = position;
    }

    Container storage;  // the bytes before the gap, the gap, the bytes after it
    size_t length = 0;  // without the gap
    size_t gapStart = 0;
    size_t gapLength = 0;
};
