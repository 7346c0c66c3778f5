/*
 * Folds bytes into eight 64-bit lanes, one 64-byte stripe at a time, and boils the lanes down to a
 * single value. Blocks and Finish both feed Stripes, which scrambles the lanes after every
 * sixteenth stripe; Finish then mixes the byte count with the lanes. The place in the block is
 * kept between calls, so the scrambles fall at the same bytes however the blocks are handed in.
 * Finish comes once and last, as nothing resets the lanes. The SSE2 and portable paths must leave
 * identical lanes, so a change to one needs its twin in the other.
 */
#include "TextHash.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t stripeBytes = 64;
constexpr size_t stripesPerBlock = TextHash::blockBytes / stripeBytes;
/// The key of stripe s is the 64 bytes from word s of the key table, so that each stripe of a
/// block mixes its bytes differently.
constexpr size_t keyWords = stripeBytes / 8 + stripesPerBlock - 1;
constexpr uint32_t scramblePrime = 0x9E3779B1u;

/// Fixed pseudo-random words: the keys, the scramble keys and the lanes' start.
constexpr uint64_t SplitMix(uint64_t index) {
    uint64_t z = 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Stripe s reads words s to s + 7, so the last stripe, 15, ends at word 22, the last of the 23 in
// the table.
struct Keys {
    alignas(16) uint64_t stripe[keyWords];
    alignas(16) uint64_t scramble[8];
    uint64_t start[8];
    constexpr Keys() : stripe(), scramble(), start() {
        for (size_t i = 0; i < keyWords; i++)
            stripe[i] = SplitMix(i);
        for (size_t i = 0; i < 8; i++) {
            scramble[i] = SplitMix(keyWords + i);
            start[i] = SplitMix(keyWords + 8 + i);
        }
    }
};

constexpr Keys keys;

uint64_t Word(const char *bytes) {
    uint64_t word;
    // The copy allows any alignment; the word takes the machine's byte order.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

uint64_t HalvesProduct(uint64_t value) {
    // The casts keep the multiply at 32 by 32 bits: 0x0000000300000005 gives 3 * 5 = 15.
    return uint64_t(uint32_t(value)) * uint64_t(uint32_t(value >> 32));
}

/// One stripe into the lanes: as the vector form, one 64-bit lane at a time.
void PortableStripe(uint64_t *lanes, const char *bytes, size_t stripe) {
    const uint64_t *key = keys.stripe + stripe;
    for (size_t pair = 0; pair < 4; pair++) {
        const uint64_t first = Word(bytes + 16 * pair);
        const uint64_t second = Word(bytes + 16 * pair + 8);
        // Where a keyed half is zero the product is zero too, whatever the other half holds; the
        // plain word added to the neighbouring lane still makes those bytes count.
        lanes[2 * pair] += HalvesProduct(first ^ key[2 * pair]) + second;
        lanes[2 * pair + 1] += HalvesProduct(second ^ key[2 * pair + 1]) + first;
    }
}

void PortableScramble(uint64_t *lanes) {
    for (size_t lane = 0; lane < 8; lane++) {
        uint64_t value = lanes[lane];
        value ^= value >> 47;
        value ^= keys.scramble[lane];
        lanes[lane] = value * scramblePrime;
    }
}

uint64_t Mix(uint64_t h, uint64_t word) {
    h ^= word;
    // The rotation and multiply make the order of the words count, so two lanes that trade values
    // change the result.
    h = (h << 29) | (h >> 35);
    return h * 0x9E3779B97F4A7C15ull;
}

#if defined(__SSE2__)

inline __m128i VectorStripe(__m128i lane, const char *bytes, const uint64_t *key) {
    const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    // An unaligned load, as the key of an odd stripe starts 8 bytes off a 16-byte boundary.
    const __m128i mixed = _mm_xor_si128(data, _mm_loadu_si128(reinterpret_cast<const __m128i *>(key)));
    // Each 64-bit half: its low 32 bits times its high 32 bits.
    const __m128i product = _mm_mul_epu32(mixed, _mm_srli_epi64(mixed, 32));
    // The bytes themselves go to the other lane of the pair.
    const __m128i swapped = _mm_shuffle_epi32(data, _MM_SHUFFLE(1, 0, 3, 2));
    return _mm_add_epi64(lane, _mm_add_epi64(product, swapped));
}

inline __m128i VectorScramble(__m128i lane, const uint64_t *key) {
    lane = _mm_xor_si128(lane, _mm_srli_epi64(lane, 47));
    lane = _mm_xor_si128(lane, _mm_load_si128(reinterpret_cast<const __m128i *>(key)));
    const __m128i prime = _mm_set1_epi32(int(scramblePrime));
    const __m128i low = _mm_mul_epu32(lane, prime);
    const __m128i high = _mm_mul_epu32(_mm_srli_epi64(lane, 32), prime);
    // The 64-bit product modulo 2^64, built from two 32-bit multiplies: the high half's product
    // moves up 32 bits and its overflow drops out, as in PortableScramble.
    return _mm_add_epi64(low, _mm_slli_epi64(high, 32));
}

#endif

}  // namespace

TextHash::TextHash() {
    std::memcpy(lanes, keys.start, sizeof lanes);
}

void TextHash::Scramble() {
    PortableScramble(lanes);
}

void TextHash::Stripes(const char *bytes, size_t stripes) {
    // Counted before the loops, which run `stripes` down to zero.
    length += stripes * stripeBytes;
#if defined(__SSE2__)
    if (!portable) {
        __m128i *vectors = reinterpret_cast<__m128i *>(lanes);
        __m128i a = _mm_load_si128(vectors);
        __m128i b = _mm_load_si128(vectors + 1);
        __m128i c = _mm_load_si128(vectors + 2);
        __m128i d = _mm_load_si128(vectors + 3);
        // The place in the block in a register, not in the object.
        size_t at = stripe;
        for (; stripes > 0; stripes--, bytes += stripeBytes) {
            const uint64_t *key = keys.stripe + at;
            a = VectorStripe(a, bytes, key);
            b = VectorStripe(b, bytes + 16, key + 2);
            c = VectorStripe(c, bytes + 32, key + 4);
            d = VectorStripe(d, bytes + 48, key + 6);
            if (++at == stripesPerBlock) {
                at = 0;
                a = VectorScramble(a, keys.scramble);
                b = VectorScramble(b, keys.scramble + 2);
                c = VectorScramble(c, keys.scramble + 4);
                d = VectorScramble(d, keys.scramble + 6);
            }
        }
        stripe = at;
        _mm_store_si128(vectors, a);
        _mm_store_si128(vectors + 1, b);
        _mm_store_si128(vectors + 2, c);
        _mm_store_si128(vectors + 3, d);
        return;
    }
#endif
    for (; stripes > 0; stripes--, bytes += stripeBytes) {
        PortableStripe(lanes, bytes, stripe);
        if (++stripe == stripesPerBlock) {
            stripe = 0;
            Scramble();
        }
    }
}

void TextHash::Blocks(const char *bytes, size_t count) {
    // Bytes past the last whole stripe would be dropped here, hence the multiple the caller must
    // keep to.
    Stripes(bytes, count / stripeBytes);
}

uint64_t TextHash::Finish(const char *bytes, size_t count) {
    const size_t whole = count / stripeBytes;
    Stripes(bytes, whole);
    const size_t rest = count - whole * stripeBytes;
    if (rest > 0) {
        // The last bytes padded with zeros: the length, mixed in below, tells them apart.
        char padded[stripeBytes] = {};
        std::memcpy(padded, bytes + whole * stripeBytes, rest);
        Stripes(padded, 1);
        // Stripes counted the padding as text. For 100 bytes it added 64 + 64, and taking off 64 -
        // 36 = 28 leaves 100.
        length -= stripeBytes - rest;
    }
    uint64_t h = length * 0x9E3779B97F4A7C15ull;
    for (uint64_t lane : lanes)
        h = Mix(h, lane);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

uint64_t TextHash::Portable(const char *bytes, size_t count) {
    TextHash hash;
    hash.portable = true;
    return hash.Finish(bytes, count);
}

uint64_t HashBytes(const char *bytes, size_t count) {
    TextHash hash;
    return hash.Finish(bytes, count);
}
