// The hash filter in front of the Mib keyword lists answers exactly as the lists do.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "WordList.h"
#include "mib/MibWordFilter.h"
#include "mib_test_support.h"

using namespace mib;

namespace {

/// Every word of `list`, each cut short and grown by a byte, and words of every length up to
/// 130 from a small alphabet, so that near misses with equal hashes are asked too.
std::vector<std::string> Candidates(const WordList &list, std::mt19937 &random) {
    std::vector<std::string> out = {"", "-", "X-", "X", "x-", "INTEGE", "INTEGERS", "read-creat"};
    for (int32_t i = 0; i < list.count; i++) {
        const std::string word = list.words[i];
        out.push_back(word);
        out.push_back(word.substr(0, word.size() - 1));
        out.push_back(word + "-");
        out.push_back("X-" + word);
        std::string changed = word;
        changed[changed.size() / 2] ^= 0x20;
        out.push_back(changed);
    }
    const char alphabet[] = "ABCDEOIRTXaeiort-0";
    for (int length = 0; length <= 130; length++) {
        for (int copy = 0; copy < 20; copy++) {
            std::string word;
            for (int i = 0; i < length; i++)
                word += alphabet[std::uniform_int_distribution<int>(0, int(sizeof alphabet) - 2)(random)];
            out.push_back(word);
        }
    }
    return out;
}

void ExpectSameAnswers(const WordList &list, const MibWordFilter &filter, const std::string &what) {
    std::mt19937 random(7);
    for (const std::string &word : Candidates(list, random)) {
        // The lexer asks with the text that a 64-byte buffer holds: longer words are empty.
        const std::string asked = word.size() < 64 ? word : std::string();
        EXPECT_EQ(filter.Contains(list, asked.c_str(), int32_t(asked.size())), list.InList(asked.c_str()))
            << what << ": \"" << word << "\"";
    }
}

struct ExtraCase {
    const char *name;
    std::string extra;
};

class MibWordFilterTest : public testing::TestWithParam<ExtraCase> {};

TEST_P(MibWordFilterTest, AnswersAsTheListDoes) {
    mibtest::OwnedLexer lexer;
    lexer->PropertySet("lexer.mib.extra.keywords", GetParam().extra.c_str());
    ExpectSameAnswers(lexer->keywordList, lexer->keywordFilter, "keywords");
    ExpectSameAnswers(lexer->baseTypeList, lexer->baseTypeFilter, "base types");
    ExpectSameAnswers(lexer->accessValueList, lexer->accessValueFilter, "access values");
    ExpectSameAnswers(lexer->macroNameList, lexer->macroNameFilter, "macro names");
}

std::string ManyWords(int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += "W" + std::to_string(i) + " ";
    return text;
}

const ExtraCase extraCases[] = {
    {"None", ""},
    {"TwoWords", "FROM WITH"},
    {"PrefixEntry", "^X-"},
    {"BareCaret", "^"},
    {"Duplicates", "END END OBJECT-TYPE"},
    {"LongWords", std::string(63, 'L') + " " + std::string(64, 'M') + " " + std::string(100, 'N')},
    {"HighBytes", "\x80\xff \xc3\xa9t\xc3\xa9"},
    {"ManyWords", ManyWords(200)},
    {"FillsTheTable", ManyWords(128 - 53)},
    {"OneTooManyForTheTable", ManyWords(129 - 53)},
};

INSTANTIATE_TEST_SUITE_P(Cases, MibWordFilterTest, testing::ValuesIn(extraCases),
                         [](const testing::TestParamInfo<ExtraCase> &info) { return info.param.name; });

}  // namespace
