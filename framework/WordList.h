// A fixed set of keywords, built from a text of words separated by white space.
#pragma once

#include <cstdint>

/// A sorted keyword list with exact, case-sensitive membership and prefix entries
/// written with a leading caret ("^read-" accepts every word that begins "read-").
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
    int32_t *lengths = nullptr;  // of each word, so that Contains passes over most at a glance
    char *text = nullptr;
    int32_t count = 0;
    bool lineEndsOnly = false;
    int32_t firstIndex[256];
    int32_t groupEnd[256];  // one past the last word of each first byte's group
};
