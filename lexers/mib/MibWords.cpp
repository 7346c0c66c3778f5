#include "MibWords.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace mib {

namespace {

// ORDER: as the enumerators of MibWord, from AgentCapabilities on.
constexpr const char *wordTexts[] = {
    "AGENT-CAPABILITIES",
    "MODULE-COMPLIANCE",
    "MODULE-IDENTITY",
    "NOTIFICATION-GROUP",
    "NOTIFICATION-TYPE",
    "OBJECT-GROUP",
    "OBJECT-IDENTITY",
    "OBJECT-TYPE",
    "TRAP-TYPE",
    "SYNTAX",
    "OF",
    "IDENTIFIER",
    "TEXTUAL-CONVENTION",
    "SEQUENCE",
    "IMPORTS",
    "EXPORTS",
    "MACRO",
    "END",
    "INTEGER",
    "DESCRIPTION",
    "OBJECT",
    "FROM",
};
constexpr int32_t wordCount = int32_t(sizeof wordTexts / sizeof wordTexts[0]);

constexpr bool BeginInCapitals() {
    for (const char *text : wordTexts) {
        if (text[0] < 'A' || text[0] > 'Z')
            return false;
    }
    return true;
}
static_assert(BeginInCapitals(), "the table of initials holds capital letters");
static_assert(wordCount + 1 == int32_t(MibWord::Count), "one text per classified word");

constexpr int32_t LengthOf(const char *text) {
    return int32_t(std::char_traits<char>::length(text));
}

constexpr int32_t slotCount = 64;  // a power of two, well above twice the number of words
static_assert(slotCount >= 2 * wordCount, "the table stays sparse");

/// Where a word's search begins: its length and its first and last bytes, which tell the
/// classified words apart with few collisions.
constexpr uint32_t FirstSlot(int32_t length, char first, char last) {
    return (uint32_t(length) * 7u + uint32_t(static_cast<unsigned char>(first)) * 3u +
            uint32_t(static_cast<unsigned char>(last))) &
           uint32_t(slotCount - 1);
}

/// Open addressing over the texts: each slot holds a word's index plus 1, or 0.
struct WordTable {
    uint8_t slots[slotCount];
    int32_t lengths[wordCount];
    int32_t shortest;
    int32_t longest;
    uint32_t initials;  // bit c - 'A' for every capital letter c that begins a word
    constexpr WordTable() : slots(), lengths(), shortest(INT32_MAX), longest(0), initials(0) {
        for (int32_t i = 0; i < wordCount; i++) {
            const char *text = wordTexts[i];
            const int32_t length = LengthOf(text);
            lengths[i] = length;
            shortest = length < shortest ? length : shortest;
            longest = length > longest ? length : longest;
            initials |= 1u << (text[0] - 'A');
            uint32_t at = FirstSlot(length, text[0], text[length - 1]);
            while (slots[at] != 0)
                at = (at + 1) & uint32_t(slotCount - 1);
            slots[at] = uint8_t(i + 1);
        }
    }
};
constexpr WordTable table;

}  // namespace

MibWord ClassifyWord(const char *text, int32_t length) {
    // Most words of a module are names in lower case: one test turns them away.
    const uint32_t initial = uint32_t(static_cast<unsigned char>(text[0])) - uint32_t('A');
    if (length < table.shortest || length > table.longest || initial >= 26 ||
        !((table.initials >> initial) & 1))
        return MibWord::Other;
    for (uint32_t at = FirstSlot(length, text[0], text[length - 1]); table.slots[at] != 0;
         at = (at + 1) & uint32_t(slotCount - 1)) {
        const int32_t index = table.slots[at] - 1;
        if (table.lengths[index] == length && std::memcmp(wordTexts[index], text, size_t(length)) == 0)
            return MibWord(index + 1);
    }
    return MibWord::Other;
}

}  // namespace mib
