// The classes the Mib context machine gives words: exact texts only, each its own class.
#include <gtest/gtest.h>

#include <string>

#include "mib/MibWords.h"

namespace {

using mib::ClassifyWord;
using mib::MibWord;

struct WordCase {
    const char *text;
    MibWord word;
};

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

TEST(MibWordsTest, TheLengthGivenDecidesNotTheBytesAfterIt) {
    EXPECT_EQ(ClassifyWord("ENDING", 3), MibWord::End);
    EXPECT_EQ(ClassifyWord("OFTEN", 2), MibWord::Of);
    EXPECT_EQ(ClassifyWord("OBJECT-TYPE", 6), MibWord::Object);
}

}  // namespace
