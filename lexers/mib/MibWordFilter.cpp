#include "MibWordFilter.h"

#include <cstring>

#include "WordList.h"

namespace mib {

uint32_t MibWordFilter::Hash(const char *word, int32_t length) {
    // A few bytes and the length, mixed once: constant time, and distinct enough for lists
    // of a few dozen words.
    const auto byte = [word](int32_t i) { return uint32_t(static_cast<unsigned char>(word[i])); };
    const uint32_t key = length > 0 ? (byte(0) << 24) ^ (byte(length - 1) << 16) ^ (byte(length / 2) << 8) ^
                                          byte(length > 2 ? 1 : 0)
                                    : 0;
    return (key ^ uint32_t(length) * 0x9E3779B1u) * 0x85EBCA6Bu >> 16;
}

void MibWordFilter::Learn(const WordList &list) {
    for (Slot &slot : slots)
        slot = Slot{0, 0};
    askList = true;
    if (list.count > slotCount / 2)
        return;
    for (int32_t i = 0; i < list.count; i++) {
        if (list.words[i][0] == '^')
            return;  // prefix entries: only the list can answer
    }
    for (int32_t i = 0; i < list.count; i++) {
        const char *word = list.words[i];
        const size_t length = std::strlen(word);
        if (length >= 64)
            continue;  // never asked for: longer words are looked up in the list itself
        uint32_t at = Hash(word, int32_t(length)) & (slotCount - 1);
        while (slots[at].word) {
            const Slot &slot = slots[at];
            if (slot.length == length && std::memcmp(list.words[slot.word - 1], word, length) == 0)
                break;  // a word the text holds twice
            at = (at + 1) & (slotCount - 1);
        }
        slots[at] = Slot{uint16_t(i + 1), uint16_t(length)};
    }
    askList = false;
}

bool MibWordFilter::Contains(const WordList &list, const char *word, int32_t length, uint32_t hash) const {
    if (askList || length >= 64)
        return list.InList(word);
    uint32_t at = hash & (slotCount - 1);
    while (const uint16_t index = slots[at].word) {
        if (slots[at].length == length && std::memcmp(list.words[index - 1], word, size_t(length)) == 0)
            return true;
        at = (at + 1) & (slotCount - 1);
    }
    return false;
}

}  // namespace mib
