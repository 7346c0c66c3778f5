// WordList against a plain model: build from arbitrary text, query arbitrary words.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "WordList.h"

namespace {

bool IsSeparator(char ch, bool lineEndsOnly) {
    return ch == '\r' || ch == '\n' || (!lineEndsOnly && (ch == ' ' || ch == '\t'));
}

/// Membership as the list promises it: an equal word, or a caret entry whose rest the
/// query begins with.
bool ModelInList(const std::vector<std::string> &words, const std::string &query) {
    for (const std::string &word : words) {
        if (word == query)
            return true;
        if (word[0] == '^' && query.compare(0, word.size() - 1, word, 1, std::string::npos) == 0)
            return true;
    }
    return false;
}

[[noreturn]] void Fail(const char *what, const std::string &query) {
    std::fprintf(stderr, "WordList: %s (query of %zu bytes)\n", what, query.size());
    std::abort();
}

void CheckStructure(const WordList &list, const std::vector<std::string> &words) {
    if (list.count != int32_t(words.size()))
        Fail("word count differs from the model", "");
    if (!list.words || list.words[list.count][0] != 0)
        Fail("no end marker", "");
    for (int32_t i = 0; i + 1 < list.count; i++) {
        if (std::strcmp(list.words[i], list.words[i + 1]) > 0)
            Fail("words out of order", list.words[i]);
    }
    for (int byte = 0; byte < 256; byte++) {
        int32_t first = -1;
        for (int32_t i = 0; i < list.count && first < 0; i++) {
            if (static_cast<unsigned char>(list.words[i][0]) == byte)
                first = i;
        }
        if (list.firstIndex[byte] != first)
            Fail("first-byte index wrong", std::string(1, char(byte)));
    }
}

}  // namespace

// Input: a flag byte (bit 0: only line ends separate), the list text up to the first
// zero byte, then queries separated by zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const bool lineEndsOnly = data[0] & 1;
    const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    const size_t textEnd = std::min(input.find('\0'), input.size());
    const std::string text = input.substr(0, textEnd);

    std::vector<std::string> words;
    std::string word;
    for (const char ch : text) {
        if (IsSeparator(ch, lineEndsOnly)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty())
        words.push_back(word);

    WordList list;
    list.lineEndsOnly = lineEndsOnly;
    // Built twice: the second build must replace the first entirely.
    list.SetWords("stale ^stale words");
    list.SetWords(text.c_str());
    CheckStructure(list, words);

    std::vector<std::string> queries{"", "stale", "staleness"};
    for (size_t start = textEnd + 1; start <= input.size();) {
        const size_t end = std::min(input.find('\0', start), input.size());
        queries.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string &word : words) {
        queries.push_back(word);
        queries.push_back(word.substr(1));  // a prefix entry's rest, and what it begins
        queries.push_back(word.substr(1) + "x");
    }
    for (const std::string &query : queries) {
        const std::string cut = query.substr(0, query.find('\0'));
        if (list.InList(query.c_str()) != ModelInList(words, cut))
            Fail("membership differs from the model", query);
        // Contains reads the bytes in place, up to a zero among them, and none after them.
        const std::string held = query + "\0x";
        if (list.Contains(held.data(), int32_t(query.size())) != ModelInList(words, cut))
            Fail("Contains differs from the model", query);
        // ContainsInView reads sixteen bytes from the text's start, of a text with no zero.
        if (!query.empty() && query.size() < 128 && cut.size() == query.size()) {
            const std::string view = query + query + std::string(16, '\0');
            if (list.ContainsInView(view.data(), int32_t(query.size())) != ModelInList(words, cut))
                Fail("ContainsInView differs from the model", query);
        }
    }
    list.Clear();
    if (list.InList("") || (!queries.empty() && list.InList(queries.back().c_str())))
        Fail("a cleared list still answers true", "");
    return 0;
}
