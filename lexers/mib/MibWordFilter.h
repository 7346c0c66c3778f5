// A quick answer to "could this word be in that keyword list?".
#pragma once

#include <cstdint>

class WordList;

/// The first bytes and lengths of a list's words, so that most words that are in no list
/// are turned away without a string comparison. It never turns away a member.
class MibWordFilter {
public:
    /// Learns the shapes of the words of `list`; a list with prefix entries lets every
    /// word through.
    void Learn(const WordList &list);
    /// False only when no word of the list has this first byte and this length.
    bool MayContain(const char *word, int32_t length) const {
        if (allPass || length >= 64)
            return true;
        return (lengths[static_cast<unsigned char>(word[0])] >> length) & 1;
    }

private:
    uint64_t lengths[256] = {};  // bit n set: a word of n bytes begins with this byte
    bool allPass = true;         // until learned
};
