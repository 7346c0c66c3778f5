#include "MibWords.h"

#include <cstdint>
#include <cstring>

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
static_assert(wordCount + 1 == int32_t(MibWord::Count), "one text per classified word");

constexpr int32_t entryCapacity = 160;  // above the words of all the lists together
constexpr int32_t textCapacity = 2048;  // above the bytes of their texts
constexpr int32_t slotCount = 512;      // a power of two, well above three times that many
/// Words as long as this or longer are in no list: the look-up turns them away at once.
constexpr int32_t longestWord = 63;

/// Where a word's search begins: its length and its first and last bytes, which
/// tell the words apart with few collisions.
constexpr uint32_t FirstSlot(const char *text, int32_t length) {
    const auto byte = [text](int32_t i) { return uint32_t(static_cast<unsigned char>(text[i])); };
    return (uint32_t(length) * 7u + byte(0) * 3u + byte(length - 1)) & uint32_t(slotCount - 1);
}

constexpr bool SameText(const char *a, int32_t aLength, const char *b, int32_t bLength) {
    if (aLength != bLength)
        return false;
    for (int32_t i = 0; i < aLength; i++) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

constexpr int32_t LengthOf(const char *text) {
    int32_t length = 0;
    while (text[length])
        length++;
    return length;
}

/// Open addressing over every word of the fixed lists and every classified word: each
/// slot holds an entry's index plus 1, or 0.
struct WordTable {
    struct Entry {
        int32_t offset = 0;  // of the text in `texts`
        int32_t length = 0;
        MibWordInfo info = {MibWord::Other, 0};
    };
    Entry entries[entryCapacity];
    char texts[textCapacity];
    uint8_t slots[slotCount];
    int32_t count;
    int32_t textLength;

    constexpr WordTable() : entries(), texts(), slots(), count(0), textLength(0) {
        for (int32_t i = 0; i < wordCount; i++)
            Add(wordTexts[i], LengthOf(wordTexts[i]), MibWord(i + 1), 0);
        AddList(mibMacroNames, InKeywords);
        AddList(mibFixedKeywords, InKeywords);
        AddList(mibBaseTypes, InBaseTypes);
        AddList(mibAccessValues, InAccessValues);
    }
    constexpr void AddList(const char *words, uint8_t list) {
        int32_t i = 0;
        while (words[i]) {
            while (words[i] == ' ')
                i++;
            int32_t end = i;
            while (words[end] && words[end] != ' ')
                end++;
            if (end > i)
                Add(words + i, end - i, MibWord::Other, list);
            i = end;
        }
    }
    /// Adds a word, or the list to the word's entry when it is there already.
    constexpr void Add(const char *text, int32_t length, MibWord word, uint8_t list) {
        uint32_t at = FirstSlot(text, length);
        while (slots[at] != 0) {
            Entry &entry = entries[slots[at] - 1];
            if (SameText(texts + entry.offset, entry.length, text, length)) {
                entry.info.lists |= list;
                if (word != MibWord::Other)
                    entry.info.word = word;
                return;
            }
            at = (at + 1) & uint32_t(slotCount - 1);
        }
        entries[count] = Entry{textLength, length, MibWordInfo{word, list}};
        for (int32_t i = 0; i < length; i++)
            texts[textLength++] = text[i];
        slots[at] = uint8_t(++count);
    }
};
constexpr WordTable table;
static_assert(table.count < entryCapacity && table.count < 256 && table.textLength < textCapacity,
              "the entries and their texts fit");

constexpr bool AllShort() {
    for (int32_t i = 0; i < table.count; i++) {
        if (table.entries[i].length > longestWord)
            return false;
    }
    return true;
}
static_assert(AllShort(), "no word of the table is turned away for its length");

/// Whether the `length` bytes at `a` and at `b` are equal, for 1 to 63 bytes: a few loads
/// of 8 or 4 bytes (the last overlapping the one before), never a byte past either text.
inline bool SameBytes(const char *a, const char *b, int32_t length) {
    const auto load8 = [](const char *p) {
        uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const auto load4 = [](const char *p) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    if (length >= 8) {
        for (int32_t i = 0; i + 8 < length; i += 8) {
            if (load8(a + i) != load8(b + i))
                return false;
        }
        return load8(a + length - 8) == load8(b + length - 8);
    }
    if (length >= 4)
        return load4(a) == load4(b) && load4(a + length - 4) == load4(b + length - 4);
    for (int32_t i = 0; i < length; i++) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

}  // namespace

MibWordInfo LookUpWord(const char *text, int32_t length) {
    if (length <= 0 || length > longestWord)
        return MibWordInfo{MibWord::Other, 0};
    for (uint32_t at = FirstSlot(text, length); table.slots[at] != 0;
         at = (at + 1) & uint32_t(slotCount - 1)) {
        const WordTable::Entry &entry = table.entries[table.slots[at] - 1];
        if (entry.length == length && SameBytes(table.texts + entry.offset, text, length))
            return entry.info;
    }
    return MibWordInfo{MibWord::Other, 0};
}

}  // namespace mib
