// A fast 64-bit hash of long runs of text, for telling whether text read before is the same.
#pragma once

#include <cstddef>
#include <cstdint>

/// Hashes bytes fed in pieces, with the same value whatever the pieces. Eight 64-bit lanes
/// each add, per 8 bytes, the product of the two 32-bit halves of the bytes mixed with a key
/// that differs by place, plus the bytes themselves into the neighbouring lane; every 1 KB
/// the lanes are scrambled, so that the order of the kilobytes counts. Only 32-by-32-bit
/// multiplies, two at a time with SSE2: the 32-bit DLL has no 64-bit multiply. A change of
/// one 8-byte word always changes a lane; changes of several collide about as often as
/// random 64-bit values do. Not a defence against text made to collide.
class TextHash {
public:
    /// The bytes hashed in one block, and the size every piece but the last must be a
    /// multiple of.
    static constexpr size_t blockBytes = 1024;

    TextHash();
    /// Adds `count` bytes, a multiple of `blockBytes`.
    void Blocks(const char *bytes, size_t count);
    /// Adds the last `count` bytes (any number) and answers the hash of all bytes added.
    uint64_t Finish(const char *bytes, size_t count);

    /// The same hash, computed without SSE2; a test compares the two.
    static uint64_t Portable(const char *bytes, size_t count);

private:
    void Stripes(const char *bytes, size_t stripes);
    void Scramble();

    alignas(16) uint64_t lanes[8];
    uint64_t length = 0;
    /// The stripe of 64 bytes inside the current block that comes next.
    size_t stripe = 0;
    bool portable = false;
};

/// The hash of `count` bytes at `bytes`, in one piece.
uint64_t HashBytes(const char *bytes, size_t count);
