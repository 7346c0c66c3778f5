// A quick answer to "is this word in that keyword list?".
#pragma once

#include <cstdint>

class WordList;

/// The words of a keyword list in a small hash table, so that asking for a word costs one
/// hash and mostly no string comparison. Lists with prefix entries ("^...") cannot be
/// answered this way: the filter then sends every question to the list.
class MibWordFilter {
public:
    /// Learns the words of `list`; learn again whenever the list is rebuilt.
    void Learn(const WordList &list);
    /// Whether `word` (of `length` bytes, zero-terminated) is in `list`, the list learned.
    bool Contains(const WordList &list, const char *word, int32_t length) const;

private:
    static constexpr int32_t slotCount = 512;  // a power of two, well above any list's size
    static uint32_t Hash(const char *word, int32_t length);

    struct Slot {
        const char *word;
        int32_t length;
    };
    Slot slots[slotCount] = {};
    bool askList = true;  // until learned, and for lists the table cannot answer
};
