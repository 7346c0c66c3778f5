// Keyword lists: building, exact membership and prefix entries.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "WordList.h"

namespace {

struct MembershipCase {
    const char *words;
    std::vector<const char *> members;
    std::vector<const char *> others;
};

}  // namespace

TEST(WordList, Membership) {
    const MembershipCase cases[] = {
        {"", {}, {"", "a"}},
        {" \t\r\n ", {}, {"", " "}},
        {"  alpha\r\nbeta\n\ngamma\t ", {"alpha", "beta", "gamma"}, {"", "alph", "alphabeta", "beta\n"}},
        {"read-create read-create", {"read-create"}, {"read", "read-creat"}},
        {"INTEGER", {"INTEGER"}, {"integer", "Integer"}},
        {"filter", {"filter"}, {"filt", "filters"}},
        {"^read- write",
         {"read-only", "read-write", "read-", "^read-", "write"},
         {"read", "write-only", "^read"}},
        {"^ x", {"", "anything", "x", "^"}, {}},
        {"\x80word \xff", {"\x80word", "\xff"}, {"\x80", "word"}},
        {"a\fb c\vd", {"a\fb", "c\vd"}, {"a", "b", "c"}},
        {"Zeta alpha ^al Alpha _x", {"Zeta", "alpha", "Alpha", "alps", "al", "_x"}, {"zeta", "Al", "_"}},
    };
    for (const MembershipCase &c : cases) {
        WordList list;
        list.SetWords(c.words);
        for (const char *word : c.members)
            EXPECT_TRUE(list.InList(word)) << '"' << c.words << "\" should hold \"" << word << '"';
        for (const char *word : c.others)
            EXPECT_FALSE(list.InList(word)) << '"' << c.words << "\" should not hold \"" << word << '"';
    }
}

TEST(WordList, SortedWithEndMarkerAndIndex) {
    WordList list;
    list.SetWords("beta ^pre Alpha alpha \xc3\xa9t\xc3\xa9 beta");
    ASSERT_EQ(list.count, 6);
    const std::vector<std::string> sorted = {"Alpha", "^pre", "alpha", "beta", "beta", "\xc3\xa9t\xc3\xa9"};
    for (int32_t i = 0; i < list.count; i++)
        EXPECT_EQ(list.words[i], sorted[size_t(i)]) << i;
    EXPECT_STREQ(list.words[list.count], "") << "the end marker is an empty string";
    EXPECT_EQ(list.firstIndex[static_cast<unsigned char>('b')], 3);
    EXPECT_EQ(list.firstIndex[0xc3], 5);
    EXPECT_EQ(list.firstIndex[static_cast<unsigned char>('z')], -1);
    EXPECT_EQ(list.firstIndex[0], -1);
}

TEST(WordList, EmptyListsHoldNothing) {
    WordList never;
    EXPECT_FALSE(never.InList(""));
    EXPECT_FALSE(never.InList("a"));

    WordList blank;
    blank.SetWords("   ");
    EXPECT_EQ(blank.count, 0);
    ASSERT_NE(blank.words, nullptr);
    EXPECT_STREQ(blank.words[0], "");
    EXPECT_FALSE(blank.InList(""));

    WordList cleared;
    cleared.SetWords("^");
    cleared.Clear();
    EXPECT_EQ(cleared.words, nullptr);
    EXPECT_EQ(cleared.count, 0);
    EXPECT_FALSE(cleared.InList("anything"));
}

TEST(WordList, RebuildingReplacesTheContents) {
    WordList list;
    list.SetWords("one two");
    list.SetWords("two three");
    EXPECT_FALSE(list.InList("one"));
    EXPECT_TRUE(list.InList("two"));
    EXPECT_TRUE(list.InList("three"));
}

TEST(WordList, KeepsItsOwnCopy) {
    std::string text = "kept words";
    WordList list;
    list.SetWords(text.c_str());
    text.assign(text.size(), 'x');
    EXPECT_TRUE(list.InList("kept"));
}

TEST(WordList, ContainsAnswersAsInListOnACopy) {
    WordList list;
    list.SetWords("if ifeq ifneq include i ^read- ^x");
    WordList plain;
    plain.SetWords("if ifeq include");
    WordList empty;
    // The texts as a lexer finds them in a document: not terminated, a zero byte inside.
    const std::string texts[] = {
        "if",
        "ifeq",
        "ifeqx",
        "ife",
        "i",
        "include",
        "includ",
        "read-",
        "read-only",
        "read",
        "x",
        "xyz",
        "",
        "z",
        std::string("if\0eq", 5),
        std::string("ifeq\0", 5),
        std::string("\0if", 3),
        std::string("read-\0x", 7),
        std::string("rea\0d-", 6),
    };
    for (const WordList *words : {&list, &plain, &empty}) {
        for (const std::string &text : texts) {
            // Bytes after the text that a look at it must not take for part of it.
            const std::string held = text + "eq";
            EXPECT_EQ(words->Contains(held.data(), int32_t(text.size())), words->InList(text.c_str()))
                << "\"" << text << "\"";
        }
    }
    EXPECT_TRUE(list.Contains("x", 0) == list.InList(""));
    EXPECT_FALSE(plain.Contains("if", -1));
}

namespace {

/// Membership as a list promises it, of the text up to its first zero byte: an equal word,
/// or a caret entry whose rest the text begins with.
bool ModelContains(const std::vector<std::string> &words, const std::string &held) {
    const std::string text = held.substr(0, held.find('\0'));
    for (const std::string &word : words) {
        if (word == text || (word[0] == '^' && text.compare(0, word.size() - 1, word, 1) == 0))
            return true;
    }
    return false;
}

}  // namespace

TEST(WordList, LargeListsAnswerAsTheModel) {
    // Groups of one first byte and prefix entries by the hundred, far more than are
    // scanned; short words of few bytes, so that queries often hit, zero bytes in them.
    const std::string bytes("abc\x80\0^", 6);
    std::mt19937 random(5);
    for (int round = 0; round < 20; round++) {
        std::vector<std::string> words;
        std::string text;
        const int count = round < 2 ? 3 + round : 300;  // a small list scans, a large one hashes
        for (int i = 0; i < count; i++) {
            std::string word = random() % 3 == 0 ? "^" : "";
            for (size_t n = 1 + random() % 6; n > 0; n--)
                word += bytes[random() % 4];
            words.push_back(word);
            text += word + (i % 7 ? " " : "\r\n");
        }
        if (round % 5 == 4) {
            words.push_back("^");
            text += " ^";
        }
        WordList list;
        list.SetWords(text.c_str());
        ASSERT_EQ(list.count, int32_t(words.size()));
        for (int q = 0; q < 2000; q++) {
            std::string query;
            for (size_t n = random() % 9; n > 0; n--)
                query += bytes[random() % (q % 4 == 0 ? 6 : 4)];
            const bool expected = ModelContains(words, query);
            const std::string held = query + "ab";  // bytes after the text are not part of it
            EXPECT_EQ(list.Contains(held.data(), int32_t(query.size())), expected)
                << "round " << round << ", query of " << query.size() << " bytes";
            EXPECT_EQ(list.InList(query.c_str()), ModelContains(words, query.c_str())) << "round " << round;
        }
        for (const std::string &word : words)
            EXPECT_TRUE(list.InList(word.c_str())) << "round " << round;
    }
}

TEST(WordList, ContainsInViewAnswersAsContains) {
    // Words of up to 20 bytes of few letters, so that entries often share a table key or are
    // too long for the table; lists up to twice the table's room, some with prefix entries.
    // "\xe1" is "a" with the high bit.
    const char letters[] = "abcd\xe1";
    std::mt19937 random(11);
    for (int round = 0; round < 40; round++) {
        std::string text;
        const int count = 1 + int(random() % (round < 20 ? 12 : 130));
        for (int i = 0; i < count; i++) {
            std::string word = round % 8 == 7 && i % 5 == 0 ? "^" : "";
            for (size_t n = 1 + random() % 20; n > 0; n--)
                word += letters[random() % 5];
            text += word + " ";
        }
        WordList list;
        list.SetWords(text.c_str());
        std::vector<std::string> queries;
        for (int32_t i = 0; i < list.count; i++) {
            const std::string word = list.words[i][0] == '^' ? list.words[i] + 1 : list.words[i];
            queries.push_back(word);
            queries.push_back(word.substr(0, word.size() - 1));
            queries.push_back(word + "a");
            queries.push_back(std::string(1, "abcd"[random() % 4]) + word.substr(1));
        }
        for (int q = 0; q < 300; q++) {
            std::string query;
            for (size_t n = 1 + random() % 20; n > 0; n--)
                query += letters[random() % 5];
            queries.push_back(query);
        }
        for (const std::string &query : queries) {
            if (query.empty())
                continue;
            // In a view: bytes follow that a look at sixteen of them must not take for the text's.
            const std::string held = query + query + std::string(16, 'a');
            EXPECT_EQ(list.ContainsInView(held.data(), int32_t(query.size())),
                      list.Contains(held.data(), int32_t(query.size())))
                << "round " << round << ", \"" << query << "\"";
        }
    }
    WordList empty;
    EXPECT_FALSE(empty.ContainsInView("define\0\0\0\0\0\0\0\0\0\0", 6));
}
