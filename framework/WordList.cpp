#include "WordList.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool IsSeparator(unsigned char ch, bool lineEndsOnly) {
    if (ch == '\r' || ch == '\n')
        return true;
    return !lineEndsOnly && (ch == ' ' || ch == '\t');
}

// FNV-1a, one byte at a time, so that the hash of every prefix of a word comes on the way.
constexpr uint32_t hashStart = 2166136261u;
uint32_t HashStep(uint32_t hash, char ch) {
    return (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
}
uint32_t Hash(const char *bytes, int32_t length) {
    uint32_t hash = hashStart;
    for (int32_t i = 0; i < length; i++)
        hash = HashStep(hash, bytes[i]);
    return hash;
}

/// The slots of a table for `entries` entries: a power of two, at least twice as many.
uint32_t SlotCount(int32_t entries) {
    uint32_t slots = 2;
    while (slots < 2 * uint32_t(entries))
        slots *= 2;
    return slots;
}

}  // namespace

void WordList::HashTable::Insert(uint32_t hash, int32_t position) {
    uint32_t k = hash & mask;
    while (slots[2 * k + 1] != 0)
        k = (k + 1) & mask;
    slots[2 * k] = hash;
    slots[2 * k + 1] = uint32_t(position) + 1;
}

bool WordList::Holds(const HashTable &table, uint32_t hash, const char *bytes, int32_t length,
                     int32_t skip) const {
    for (uint32_t k = hash & table.mask;; k = (k + 1) & table.mask) {
        const uint32_t position = table.slots[2 * k + 1];
        if (position == 0)
            return false;
        if (table.slots[2 * k] != hash)
            continue;
        const int32_t i = int32_t(position - 1);
        if (lengths[i] - skip == length && std::memcmp(words[i] + skip, bytes, size_t(length)) == 0)
            return true;
    }
}

void WordList::Clear() {
    delete[] words;
    delete[] text;
    delete[] index;
    words = nullptr;
    text = nullptr;
    index = nullptr;
    lengths = nullptr;
    wordTable = HashTable();
    prefixTable = HashTable();
    prefixLengths = nullptr;
    prefixLengthCount = 0;
    hashed = false;
    everyWord = false;
    count = 0;
    std::memset(quickSlot, 0, sizeof quickSlot);
}

void WordList::BuildQuickTable(int32_t carets) {
    std::memset(quickSlot, 0, sizeof quickSlot);
    std::memset(quickWords[0], 0, quickLength);
    quickLengths[0] = 0;  // the empty entry, which no text of a byte or more is
    if (carets > 0) {
        for (uint16_t &slot : quickSlot)
            slot = quickAsk;  // a prefix entry may hold a word of any key
        return;
    }
    int quickCount = 0;
    for (int32_t i = 0; i < count; i++) {
        const int32_t length = lengths[i];
        uint16_t &slot = quickSlot[QuickKey(words[i], length)];
        if (slot == quickAsk || slot > 0xFF || length > quickLength || quickCount == quickEntries) {
            slot = quickAsk;
            continue;
        }
        const int entry = ++quickCount;
        std::memset(quickWords[entry], 0, quickLength);
        std::memcpy(quickWords[entry], words[i], size_t(length));
        quickLengths[entry] = uint8_t(length);
        slot = uint16_t(slot == quickNone ? entry : slot | entry << 8);
    }
}

void WordList::SetWords(const char *source) {
    Clear();
    if (!source)
        source = "";
    const size_t length = std::strlen(source);
    char *copy = new (std::nothrow) char[length + 1];
    if (!copy)
        return;
    std::memcpy(copy, source, length + 1);

    int32_t wordCount = 0;
    bool inWord = false;
    for (size_t i = 0; i < length; i++) {
        const bool separator = IsSeparator(static_cast<unsigned char>(copy[i]), lineEndsOnly);
        if (!separator && !inWord)
            wordCount++;
        inWord = !separator;
    }

    char **entries = new (std::nothrow) char *[size_t(wordCount) + 1];
    if (!entries) {
        delete[] copy;
        return;
    }
    int32_t n = 0;
    int32_t carets = 0;
    inWord = false;
    for (size_t i = 0; i < length; i++) {
        if (IsSeparator(static_cast<unsigned char>(copy[i]), lineEndsOnly)) {
            copy[i] = 0;
            inWord = false;
        } else {
            if (!inWord) {
                entries[n++] = copy + i;
                carets += copy[i] == '^';
            }
            inWord = true;
        }
    }
    entries[n] = copy + length;

    // strcmp compares bytes as unsigned values, a prefix sorting first.
    std::sort(entries, entries + n, [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });

    // One block for the lengths, both tables and the rests' lengths.
    const uint32_t wordSlots = SlotCount(n), prefixSlots = SlotCount(carets);
    const size_t blockSize = size_t(n) + 2 * size_t(wordSlots) + 2 * size_t(prefixSlots) + size_t(carets);
    uint32_t *block = new (std::nothrow) uint32_t[blockSize]();
    if (!block) {
        delete[] entries;
        delete[] copy;
        return;
    }
    lengths = reinterpret_cast<int32_t *>(block);
    wordTable.slots = block + n;
    wordTable.mask = wordSlots - 1;
    prefixTable.slots = wordTable.slots + 2 * size_t(wordSlots);
    prefixTable.mask = prefixSlots - 1;
    prefixLengths = reinterpret_cast<int32_t *>(prefixTable.slots + 2 * size_t(prefixSlots));

    for (int32_t &first : firstIndex)
        first = -1;
    for (int32_t &end : groupEnd)
        end = -1;  // an empty group, with firstIndex's -1
    for (int32_t i = n - 1; i >= 0; i--)
        firstIndex[static_cast<unsigned char>(entries[i][0])] = i;
    for (int32_t i = 0; i < n; i++)
        groupEnd[static_cast<unsigned char>(entries[i][0])] = i + 1;
    for (int byte = 0; byte < 256; byte++) {
        hashedGroup[byte] = groupEnd[byte] - firstIndex[byte] > scannedGroup;
        hashed = hashed || hashedGroup[byte];
    }
    for (int32_t i = 0; i < n; i++) {
        const unsigned char first = static_cast<unsigned char>(entries[i][0]);
        const int32_t wordLength = int32_t(std::strlen(entries[i]));
        lengths[i] = wordLength;
        if (hashedGroup[first])
            wordTable.Insert(Hash(entries[i], wordLength), i);
        if (first != '^')
            continue;
        everyWord = everyWord || wordLength == 1;
        prefixTable.Insert(Hash(entries[i] + 1, wordLength - 1), i);
        prefixLengths[prefixLengthCount++] = wordLength - 1;
    }
    std::sort(prefixLengths, prefixLengths + prefixLengthCount);
    prefixLengthCount =
        int32_t(std::unique(prefixLengths, prefixLengths + prefixLengthCount) - prefixLengths);

    words = entries;
    text = copy;
    index = block;
    count = n;
    BuildQuickTable(carets);
}

bool WordList::InList(const char *word) const {
    const size_t length = std::strlen(word);
    return Contains(word, length > size_t(INT32_MAX) ? INT32_MAX : int32_t(length));
}

inline bool WordList::ScanGroup(const char *text, int32_t length) const {
    const unsigned char first = static_cast<unsigned char>(text[0]);
    // An entry of `length` bytes, or a shorter one where the text holds a zero, can match;
    // the bytes of no other need be read.
    for (int32_t i = firstIndex[first], end = groupEnd[first]; i < end; i++) {
        const int32_t entryLength = lengths[i];
        if (entryLength != length && (entryLength > length || text[entryLength] != 0))
            continue;
        const char *entry = words[i];
        int32_t k = 1;
        while (k < entryLength && entry[k] == text[k])
            k++;
        if (k == entryLength)
            return true;
    }
    return false;
}

inline bool WordList::ScanPrefixes(const char *text, int32_t length) const {
    int32_t i = firstIndex[static_cast<unsigned char>('^')];
    if (i < 0)
        return false;
    for (; words[i][0] == '^'; i++) {
        const char *rest = words[i] + 1;
        int32_t k = 0;
        while (rest[k] && k < length && rest[k] == text[k])
            k++;
        if (!rest[k])
            return true;
    }
    return false;
}

bool WordList::Contains(const char *text, int32_t length) const {
    if (!words)
        return false;
    if (hashed)
        return HashedContains(text, length);
    // As InList on the text cut at its first zero byte: the group of the first byte (none
    // for the empty word, as no word begins with a zero), then the prefix entries.
    if (length > 0 && text[0] != 0 && ScanGroup(text, length))
        return true;
    return ScanPrefixes(text, length);
}

bool WordList::HashedContains(const char *text, int32_t length) const {
    if (length > 0 && text[0] != 0) {
        if (!hashedGroup[static_cast<unsigned char>(text[0])]) {
            if (ScanGroup(text, length))
                return true;
        } else {
            uint32_t hash = hashStart;
            int32_t cut = 0;  // the text as far as its first zero
            for (; cut < length && text[cut] != 0; cut++)
                hash = HashStep(hash, text[cut]);
            if (Holds(wordTable, hash, text, cut, 0))
                return true;
        }
    }
    if (!hashedGroup[static_cast<unsigned char>('^')])
        return ScanPrefixes(text, length);
    if (everyWord)
        return true;
    // The rest of a prefix entry is as long as one of those the list holds: only the
    // text's first bytes of those lengths are looked up.
    uint32_t hash = hashStart;
    int32_t read = 0;
    for (int32_t k = 0; k < prefixLengthCount; k++) {
        const int32_t prefix = prefixLengths[k];
        for (; read < prefix; read++) {
            if (read >= length || text[read] == 0)
                return false;
            hash = HashStep(hash, text[read]);
        }
        if (Holds(prefixTable, hash, text, prefix, 1))
            return true;
    }
    return false;
}
