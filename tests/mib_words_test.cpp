// The classes the Mib context machine gives words: exact texts only, each its own class.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "mib/MibWords.h"

namespace {

using mib::ClassifyWord;
using mib::MibWord;

// One text with the class it must get. The test counts the length from the literal, so a text here
// cannot hold a zero byte.
struct WordCase {
    const char *text;
    MibWord word;
};

// The rows before the near misses name 22 different classes, one text each. Nothing here loops
// over the enum, so a class added to it is tested only once it has a row of its own.
const WordCase wordCases[] = {
    {"AGENT-CAPABILITIES", MibWord::AgentCapabilities},
    {"MODULE-COMPLIANCE", MibWord::ModuleCompliance},
    {"MODULE-IDENTITY", MibWord::ModuleIdentity},
    {"NOTIFICATION-GROUP", MibWord::NotificationGroup},
    {"NOTIFICATION-TYPE", MibWord::NotificationType},
    {"OBJECT-GROUP", MibWord::ObjectGroup},
    {"OBJECT-IDENTITY", MibWord::ObjectIdentity},
    {"OBJECT-TYPE", MibWord::ObjectType},
    {"TRAP-TYPE", MibWord::TrapType},
    {"SYNTAX", MibWord::Syntax},
    {"OF", MibWord::Of},
    {"IDENTIFIER", MibWord::Identifier},
    {"TEXTUAL-CONVENTION", MibWord::TextualConvention},
    {"SEQUENCE", MibWord::Sequence},
    {"IMPORTS", MibWord::Imports},
    {"EXPORTS", MibWord::Exports},
    {"MACRO", MibWord::Macro},
    {"END", MibWord::End},
    {"INTEGER", MibWord::Integer},
    {"DESCRIPTION", MibWord::Description},
    {"OBJECT", MibWord::Object},
    {"FROM", MibWord::From},
    // Near misses: case, a byte more or less, a prefix, other words of the lists.
    {"Syntax", MibWord::Other},
    {"syntax", MibWord::Other},
    {"SYNTAXX", MibWord::Other},
    {"SYNTA", MibWord::Other},
    {"O", MibWord::Other},
    {"OBJECT-", MibWord::Other},
    {"OBJECT-TYPES", MibWord::Other},
    {"END-", MibWord::Other},
    {"FROM-X", MibWord::Other},
    {"Integer32", MibWord::Other},
    {"MAX-ACCESS", MibWord::Other},
    {"DEFINITIONS", MibWord::Other},
    {"ifIndex", MibWord::Other},
    {"", MibWord::Other},
};

TEST(MibWordsTest, EachClassifiedTextHasItsOwnClassAndNoOtherTextHasOne) {
    for (const WordCase &c : wordCases)
        EXPECT_EQ(ClassifyWord(c.text, int32_t(std::string(c.text).size())), c.word) << c.text;
}

// A word can lie inside a longer buffer with no terminator after it. OBJECT-TYPE with length 6
// must give Object, although the full text is a word with a class of its own.
TEST(MibWordsTest, TheLengthGivenDecidesNotTheBytesAfterIt) {
    EXPECT_EQ(ClassifyWord("ENDING", 3), MibWord::End);
    EXPECT_EQ(ClassifyWord("OFTEN", 2), MibWord::Of);
    EXPECT_EQ(ClassifyWord("OBJECT-TYPE", 6), MibWord::Object);
}

/// Every word of each fixed list is found with that list's bit, and with no bit of a list
/// that does not hold it; so is every word cut short or grown by a byte.
TEST(MibWordsTest, TheLookUpKnowsTheFixedListsOfEveryWord) {
    // A list as plain text, words parted by white space, and the bit that LookUpWord must set for
    // its words.
    struct ListText {
        const char *words;
        uint8_t bit;
    };
    // The first two lists share InKeywords, so that bit means the word stands in either of them.
    const ListText lists[] = {
        {mib::mibMacroNames, mib::InKeywords},
        {mib::mibFixedKeywords, mib::InKeywords},
        {mib::mibBaseTypes, mib::InBaseTypes},
        {mib::mibAccessValues, mib::InAccessValues},
    };
    // The expected answer, found by reading the list texts again word by word. It makes no use of
    // LookUpWord, so the two can disagree when one of them is wrong.
    const auto holds = [&](const std::string &word, uint8_t bit) {
        for (const ListText &list : lists) {
            std::istringstream in(list.words);
            std::string w;
            while (in >> w) {
                // A match under another bit doesn't end the search, because one word may stand in
                // several lists: OBJECT is both a keyword and a base type.
                if (w == word && list.bit == bit)
                    return true;
            }
        }
        return false;
    };
    // Compares each bit on its own, then checks that the class LookUpWord reports is the one
    // ClassifyWord gives for the same bytes.
    const auto expectLists = [&](const std::string &word) {
        const mib::MibWordInfo info = mib::LookUpWord(word.data(), int32_t(word.size()));
        for (const uint8_t bit : {mib::InKeywords, mib::InBaseTypes, mib::InAccessValues})
            EXPECT_EQ((info.lists & bit) != 0, holds(word, bit)) << '"' << word << "\" bit " << int(bit);
        EXPECT_EQ(info.word, ClassifyWord(word.data(), int32_t(word.size()))) << word;
    };
    for (const ListText &list : lists) {
        std::istringstream in(list.words);
        std::string word;
        while (in >> word) {
            // Guards the reference itself: if holds() missed listed words, the comparisons after
            // it would expect too little.
            EXPECT_TRUE(holds(word, list.bit));
            expectLists(word);
            expectLists(word + "x");
            // A shortened or lengthened word may happen to be listed too, so what to expect comes
            // from holds() and is not taken to be zero.
            expectLists(word.substr(0, word.size() - 1));
        }
    }
    // Comparing the whole mask also shows that no further bit is set, here InAccessValues.
    EXPECT_EQ(mib::LookUpWord("OBJECT", 6).lists, mib::InKeywords | mib::InBaseTypes);
    EXPECT_EQ(mib::LookUpWord("FROM", 4).lists, 0);  // classified, yet in no list
    // 64 letters are one more than a 64-byte buffer can hold beside its terminator; the look-up
    // must answer such a length with no list.
    const std::string tooLong(64, 'A');
    EXPECT_EQ(mib::LookUpWord(tooLong.data(), 64).lists, 0);
}

}  // namespace
