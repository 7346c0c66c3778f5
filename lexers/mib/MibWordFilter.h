// A quick answer to "is this word in that keyword list?".
#pragma once

#include <cstdint>

class WordList;

namespace mib {

/// The words of a keyword list in a small hash table, so that asking for a word costs one
/// hash and mostly no string comparison. Lists with prefix entries ("^...") cannot be
/// answered this way: the filter then sends every question to the list.
class MibWordFilter {
public:
    /// Learns the words of `list`; learn again whenever the list is rebuilt.
    void Learn(const WordList &list);
    /// Whether `word` (of `length` bytes, zero-terminated, with `hash` from Hash) is in
    /// `list`, the list learned.
    bool Contains(const WordList &list, const char *word, int32_t length, uint32_t hash) const;
    bool Contains(const WordList &list, const char *word, int32_t length) const {
        return Contains(list, word, length, Hash(word, length));
    }
    /// The same for every filter, so one hash serves several lists.
    static uint32_t Hash(const char *word, int32_t length);

private:
    static constexpr int32_t slotCount = 256;  // a power of two, twice the longest list it takes

    // Small slots, so that the table of a list takes 1 KB of cache: the list's index of the
    // word plus 1 (0 for an empty slot), and the word's length.
    struct Slot {
        uint16_t word;
        uint16_t length;
    };
    Slot slots[slotCount] = {};
    bool askList = true;  // until learned, and for lists the table cannot answer
};

}  // namespace mib
