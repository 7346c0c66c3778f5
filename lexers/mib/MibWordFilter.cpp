#include "MibWordFilter.h"

#include <cstring>

#include "WordList.h"

void MibWordFilter::Learn(const WordList &list) {
    for (uint64_t &bits : lengths)
        bits = 0;
    allPass = false;
    for (int32_t i = 0; i < list.count; i++) {
        const char *word = list.words[i];
        const size_t length = std::strlen(word);
        if (word[0] == '^' || length >= 64) {
            allPass = true;
            return;
        }
        lengths[static_cast<unsigned char>(word[0])] |= uint64_t(1) << length;
    }
}
