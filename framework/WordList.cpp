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

}  // namespace

void WordList::Clear() {
    delete[] words;
    delete[] lengths;
    delete[] text;
    words = nullptr;
    lengths = nullptr;
    text = nullptr;
    count = 0;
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
    int32_t *entryLengths = new (std::nothrow) int32_t[size_t(wordCount) + 1];
    if (!entries || !entryLengths) {
        delete[] entries;
        delete[] entryLengths;
        delete[] copy;
        return;
    }
    int32_t n = 0;
    inWord = false;
    for (size_t i = 0; i < length; i++) {
        if (IsSeparator(static_cast<unsigned char>(copy[i]), lineEndsOnly)) {
            copy[i] = 0;
            inWord = false;
        } else {
            if (!inWord)
                entries[n++] = copy + i;
            inWord = true;
        }
    }
    entries[n] = copy + length;

    // strcmp compares bytes as unsigned values, a prefix sorting first.
    std::sort(entries, entries + n, [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });

    for (int32_t &index : firstIndex)
        index = -1;
    for (int32_t &index : groupEnd)
        index = -1;  // an empty group, with firstIndex's -1
    for (int32_t i = n - 1; i >= 0; i--)
        firstIndex[static_cast<unsigned char>(entries[i][0])] = i;
    for (int32_t i = 0; i < n; i++) {
        entryLengths[i] = int32_t(std::strlen(entries[i]));
        groupEnd[static_cast<unsigned char>(entries[i][0])] = i + 1;
    }

    words = entries;
    lengths = entryLengths;
    text = copy;
    count = n;
}

bool WordList::InList(const char *word) const {
    if (!words)
        return false;
    const unsigned char first = static_cast<unsigned char>(word[0]);
    int32_t i = firstIndex[first];
    if (i >= 0) {
        // Every entry of the group is tried; the end marker (an empty string) stops the scan.
        for (; static_cast<unsigned char>(words[i][0]) == first; i++) {
            if (std::strcmp(words[i], word) == 0)
                return true;
        }
    }
    i = firstIndex[static_cast<unsigned char>('^')];
    if (i < 0)
        return false;
    for (; words[i][0] == '^'; i++) {
        const char *rest = words[i] + 1;
        size_t k = 0;
        while (rest[k] && rest[k] == word[k])
            k++;
        if (!rest[k])
            return true;
    }
    return false;
}

bool WordList::Contains(const char *text, int32_t length) const {
    if (!words)
        return false;
    // As InList on the text cut at its first zero byte: the group of the first byte (none
    // for the empty word), then the prefix entries.
    if (length > 0 && text[0] != 0) {
        const unsigned char first = static_cast<unsigned char>(text[0]);
        // An entry of `length` bytes, or a shorter one where the text holds a zero, can
        // match; the bytes of no other need be read.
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
    }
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
