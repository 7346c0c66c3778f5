#include "TextHash.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

std::string RandomText(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char &byte : text)
        byte = char(random());
    return text;
}

/// The hash of `text` fed in pieces of `piece` bytes (a multiple of the block), the last
/// one whatever is left.
uint64_t InPieces(const std::string &text, size_t piece) {
    TextHash hash;
    size_t at = 0;
    while (text.size() - at > piece) {
        hash.Blocks(text.data() + at, piece);
        at += piece;
    }
    return hash.Finish(text.data() + at, text.size() - at);
}

// The lengths around a stripe, a block and several blocks, where the tail and the
// scrambling meet.
const size_t lengths[] = {0, 1, 7, 8, 63, 64, 65, 1023, 1024, 1025, 3000, 8192, 8193, 20000};

TEST(TextHash, VectorAndPortableFormsAgreeAndPiecesDoNotMatter) {
    for (size_t length : lengths) {
        const std::string text = RandomText(length, uint32_t(length));
        const uint64_t whole = HashBytes(text.data(), text.size());
        EXPECT_EQ(TextHash::Portable(text.data(), text.size()), whole) << length;
        EXPECT_EQ(InPieces(text, TextHash::blockBytes), whole) << length;
        EXPECT_EQ(InPieces(text, 8 * TextHash::blockBytes), whole) << length;
    }
}

TEST(TextHash, EveryByteChangedOrMovedChangesTheHash) {
    const std::string text = RandomText(2100, 7);
    const uint64_t original = HashBytes(text.data(), text.size());
    std::set<uint64_t> seen = {original};
    for (size_t at = 0; at < text.size(); at++) {
        for (int bit : {0, 7}) {
            std::string changed = text;
            changed[at] = char(changed[at] ^ (1 << bit));
            EXPECT_TRUE(seen.insert(HashBytes(changed.data(), changed.size())).second)
                << at << " bit " << bit;
        }
    }
    // Periodic text, the shape of long lines of words: a byte put in and another taken out
    // further on, and the same text a period on, are not the same text as before.
    std::string words;
    while (words.size() < 5000)
        words += "word ";
    const uint64_t plain = HashBytes(words.data(), words.size());
    for (size_t at : {0u, 1u, 63u, 64u, 1000u, 1024u, 2047u}) {
        std::string shifted = words;
        shifted.insert(at, "x");
        shifted.erase(at + 700, 1);
        EXPECT_NE(HashBytes(shifted.data(), shifted.size()), plain) << at;
    }
    EXPECT_NE(HashBytes(words.data() + 5, words.size() - 5), plain);
    // Trailing zeros are bytes too.
    const std::string zeros(10, '\0');
    EXPECT_NE(HashBytes(zeros.data(), 9), HashBytes(zeros.data(), 10));
    EXPECT_NE(HashBytes(zeros.data(), 0), HashBytes(zeros.data(), 1));
}

TEST(TextHash, SwappedBlocksDiffer) {
    const std::string a = RandomText(TextHash::blockBytes, 1);
    const std::string b = RandomText(TextHash::blockBytes, 2);
    const std::string ab = a + b;
    const std::string ba = b + a;
    EXPECT_NE(HashBytes(ab.data(), ab.size()), HashBytes(ba.data(), ba.size()));
    // Two stripes of one block swapped.
    std::string swapped = a;
    swapped.replace(0, 64, a, 64, 64);
    swapped.replace(64, 64, a, 0, 64);
    EXPECT_NE(HashBytes(swapped.data(), swapped.size()), HashBytes(a.data(), a.size()));
}

}  // namespace
