// A fixed set of keywords, built from a text of words separated by white space.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

/// A sorted keyword list with exact, case-sensitive membership and prefix entries
/// written with a leading caret ("^read-" accepts every word that begins "read-").
/// A look-up costs the same however many words the list holds: a first byte's group of
/// more than a few words, and more than a few prefix entries, are hashed when the list is
/// built; a few words are scanned, which is quicker.
class WordList {
public:
    WordList() = default;
    ~WordList() { Clear(); }
    WordList(const WordList &) = delete;
    WordList &operator=(const WordList &) = delete;

    /// Replaces the contents with the words of `text` (the list keeps its own copy).
    /// When memory runs out the list is left empty.
    void SetWords(const char *text);
    /// Whether the zero-terminated `word` is in the list, exactly or through a prefix entry.
    bool InList(const char *word) const;
    /// InList of a zero-terminated copy of the `length` bytes at `text`, without the copy:
    /// the word ends at its first zero byte, as a copy read by InList would.
    bool Contains(const char *text, int32_t length) const;
    /// Contains for 1 to 127 bytes at `text`, none of them zero, where the sixteen bytes from
    /// `text` on may be read (a view of the read window, which zeros follow). A word of up to
    /// sixteen bytes is compared with the one or two entries that its first byte, last byte
    /// and length lead to, and most words are in no list: no scan of a group, whose end no
    /// branch foresees. Lists with prefix entries ask Contains.
    bool ContainsInView(const char *text, int32_t length) const {
        const uint16_t slot = quickSlot[QuickKey(text, length)];
        if (slot == quickNone)
            return false;
        if (slot == quickAsk)
            return Contains(text, length);
        // Both compared, with no branch between.
        return (int(IsQuickEntry(text, length, slot & 0xFF)) | int(IsQuickEntry(text, length, slot >> 8))) !=
               0;
    }
    /// Releases the words and leaves the list empty.
    void Clear();

    char **words = nullptr;
    char *text = nullptr;
    int32_t count = 0;
    bool lineEndsOnly = false;
    int32_t firstIndex[256];
    int32_t groupEnd[256];  // one past the last word of each first byte's group

    /// The most words of a first byte's group, or prefix entries, that are scanned rather
    /// than hashed.
    static constexpr int32_t scannedGroup = 8;

private:
    // ContainsInView's table: for each key, no entry, the indices of the one or two entries
    // of up to sixteen bytes that have it (entry 0 is empty), or "ask Contains" (three that
    // share it, longer ones, lists with prefix entries, entries past the table's room).
    static constexpr int quickSlots = 512, quickEntries = 64, quickLength = 16;
    static constexpr uint16_t quickNone = 0, quickAsk = 0xFFFF;
    /// The table's key of a word from its first and last bytes and its length.
    static uint32_t QuickKey(const char *text, int32_t length) {
        const uint32_t first = static_cast<unsigned char>(text[0]);
        const uint32_t last = static_cast<unsigned char>(text[length - 1]);
        return (first ^ (last << 2) ^ (uint32_t(length) << 6)) & (quickSlots - 1);
    }
    /// Whether the text is the table's entry `entry`, without a branch.
    bool IsQuickEntry(const char *text, int32_t length, int entry) const {
        const bool sameLength = quickLengths[entry] == length;
#if defined(__SSE2__) && defined(__GNUC__)
        const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
        const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i *>(quickWords[entry]));
        // The bytes after the text are not compared (a longer text is of another length).
        const unsigned same =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(held, word))) | (0xFFFFu << (length & 31));
        return sameLength & ((same & 0xFFFFu) == 0xFFFFu);
#else
        return sameLength && std::memcmp(text, quickWords[entry], size_t(length)) == 0;
#endif
    }
    void BuildQuickTable(int32_t carets);
    uint16_t quickSlot[quickSlots] = {};
    uint8_t quickLengths[quickEntries + 1];
    char quickWords[quickEntries + 1][quickLength];

    /// An open-addressed table of word positions: slot k holds a hash at 2k and the
    /// position plus one at 2k + 1 (0 for an empty slot).
    struct HashTable {
        uint32_t *slots = nullptr;
        uint32_t mask = 0;
        void Insert(uint32_t hash, int32_t position);
    };
    /// The exact phase and the prefix phase of Contains by scanning, as for small lists.
    bool ScanGroup(const char *text, int32_t length) const;
    bool ScanPrefixes(const char *text, int32_t length) const;
    /// Contains for a list with a group or prefix entries to hash. Out of line: a pass that
    /// inlines every call keeps its registers for the scans of the usual small lists.
    [[gnu::noinline]] bool HashedContains(const char *text, int32_t length) const;
    /// Whether `table` holds a word whose bytes from `skip` on are the `length` bytes at
    /// `bytes`, with hash `hash`.
    bool Holds(const HashTable &table, uint32_t hash, const char *bytes, int32_t length, int32_t skip) const;

    int32_t *lengths = nullptr;        // of each word
    HashTable wordTable;               // the words of the hashed groups, by their hash
    HashTable prefixTable;             // the prefix entries, by the hash of the rest after "^"
    int32_t *prefixLengths = nullptr;  // the lengths of those rests, each once, ascending
    int32_t prefixLengthCount = 0;
    bool hashed = false;        // some group is hashed (the prefix entries' too)
    bool hashedGroup[256];      // for each first byte: its group is hashed
    bool everyWord = false;     // a bare "^": every word is a member, the empty one too
    uint32_t *index = nullptr;  // the one block that holds the lengths and the tables
};
