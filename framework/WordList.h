// A fixed set of keywords, built from a text of words separated by white space.
#pragma once

#include <cstdint>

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
