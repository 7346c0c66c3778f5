// The scanning cursor: views, runs and text over a document larger than the read window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DocumentAccessor.h"
#include "MemoryDocument.h"
#include "ScanCursor.h"
#include "WordList.h"

namespace {

constexpr uint8_t classLetter = 1;
constexpr uint8_t classBlank = 2;

constexpr ByteClassTable TestClasses() {
    ByteClassTable table;
    table.Add("abcdefghijklmnopqrstuvwxyz", classLetter);
    table.Add(" \t", classBlank);
    return table;
}
constexpr ByteClassTable classes = TestClasses();

/// A document of `size` bytes: letters, with a blank at every `blankEvery`-th byte.
std::string Text(int32_t size, int32_t blankEvery) {
    std::string text;
    for (int32_t i = 0; i < size; i++)
        text += (i + 1) % blankEvery == 0 ? ' ' : char('a' + i % 26);
    return text;
}

TEST(ScanCursor, RunsCrossReadWindows) {
    const int32_t size = 3 * DocumentAccessor::windowSize + 17;
    MemoryDocument document(Text(size, 5000));
    DocumentAccessor accessor(&document);
    ScanCursor cursor(accessor);
    // The first blank is at 4999, beyond the first window.
    EXPECT_EQ(cursor.SkipWhile(0, size, classes, classLetter), 4999);
    EXPECT_EQ(cursor.SkipUntil(10, size, classes, classBlank), 4999);
    EXPECT_EQ(cursor.SkipWhile(5000, size, classes, classLetter), 9999);
    // The limit and the document's end stop a run.
    EXPECT_EQ(cursor.SkipWhile(0, 100, classes, classLetter), 100);
    EXPECT_EQ(cursor.SkipWhile(10000, size + 50, classes, classLetter), size);
    EXPECT_EQ(cursor.SkipWhile(size, size + 50, classes, classLetter), size);
    // A run that stops at once.
    EXPECT_EQ(cursor.SkipWhile(4999, size, classes, classLetter), 4999);
}

TEST(ScanCursor, ViewsAndPairs) {
    MemoryDocument document(Text(9000, 7));
    DocumentAccessor accessor(&document);
    ScanCursor cursor(accessor);
    const char *bytes = nullptr;
    const int32_t held = cursor.View(6000, bytes);
    ASSERT_GT(held, 0);
    EXPECT_EQ(bytes[0], document.Text()[6000]);
    EXPECT_LE(6000 + held, 9000);
    EXPECT_EQ(cursor.View(9000, bytes), 0);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(cursor.View(-1, bytes), 0);
    char first = 'x', second = 'x';
    cursor.Pair(8999, first, second);
    EXPECT_EQ(first, document.Text()[8999]);
    EXPECT_EQ(second, 0);
    cursor.Pair(-1, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, document.Text()[0]);
}

TEST(ScanCursor, LineEnds) {
    MemoryDocument document("ab\r\ncd\ref\ng");
    DocumentAccessor accessor(&document);
    ScanCursor cursor(accessor);
    EXPECT_EQ(cursor.FindLineEnd(0, 11), 2);
    EXPECT_EQ(cursor.LineEndLength(2), 2);
    EXPECT_EQ(cursor.LineEndLength(3), 1);
    EXPECT_EQ(cursor.FindLineEnd(4, 11), 6);
    EXPECT_EQ(cursor.LineEndLength(6), 1);
    EXPECT_EQ(cursor.FindLineEnd(10, 11), 11);
    EXPECT_EQ(cursor.LineEndLength(0), 0);
    EXPECT_EQ(cursor.LineEndLength(11), 0);
}

TEST(ScanCursor, BlankRuns) {
    // Runs of spaces and tabs of every length from 0 to 40, each ended by a letter; one
    // run crosses the read window's end and one the document's.
    std::string text;
    std::vector<std::pair<int32_t, int32_t>> runs;  // start and end of each run
    for (int32_t length = 0; length <= 40; length++) {
        const int32_t start = int32_t(text.size());
        for (int32_t i = 0; i < length; i++)
            text += (i * 7 + length) % 5 == 0 ? '\t' : ' ';
        runs.emplace_back(start, int32_t(text.size()));
        text += 'x';
    }
    text += std::string(
        size_t(DocumentAccessor::windowSize) - 20 - text.size() % DocumentAccessor::windowSize, 'y');
    const int32_t across = int32_t(text.size());
    text += std::string(45, ' ') + "z" + std::string(13, '\t');
    MemoryDocument document(text);
    DocumentAccessor accessor(&document);
    ScanCursor cursor(accessor);
    const int32_t size = int32_t(text.size());
    for (const auto &run : runs) {
        EXPECT_EQ(cursor.SkipBlanks(run.first, size), run.second) << "run at " << run.first;
        EXPECT_EQ(cursor.SkipBlanks(run.second, size), run.second);  // a letter stops at once
    }
    EXPECT_EQ(cursor.SkipBlanks(across + 3, size), across + 45);
    EXPECT_EQ(cursor.SkipBlanks(across, across + 30), across + 30);  // the limit stops it
    EXPECT_EQ(cursor.SkipBlanks(across + 46, size + 9), size);       // and the document's end
    EXPECT_EQ(cursor.SkipBlanks(size, size + 9), size);
}

TEST(ScanCursor, TextAtAPosition) {
    const std::string text = Text(9000, 9);
    MemoryDocument document(text);
    DocumentAccessor accessor(&document);
    ScanCursor cursor(accessor);
    char buffer[64];
    // A text that crosses the read window's end is still read whole.
    const char *bytes;
    ASSERT_EQ(cursor.View(0, bytes), DocumentAccessor::windowSize);
    const int32_t across = DocumentAccessor::windowSize - 5;
    EXPECT_EQ(cursor.CopyText(across, 20, buffer, sizeof buffer), 20);
    EXPECT_EQ(std::string(buffer), text.substr(size_t(across), 20));
    EXPECT_TRUE(cursor.TextIs(across, 20, text.substr(size_t(across), 20).c_str()));
    EXPECT_FALSE(cursor.TextIs(across, 20, text.substr(size_t(across), 19).c_str()));
    // 63 bytes fit a 64-byte buffer, 64 do not and read as empty.
    EXPECT_EQ(cursor.CopyText(100, 63, buffer, sizeof buffer), 63);
    EXPECT_EQ(cursor.CopyText(100, 64, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(cursor.CopyText(100, 0, buffer, sizeof buffer), 0);
    EXPECT_TRUE(cursor.TextIs(100, 0, ""));
    EXPECT_FALSE(cursor.TextIs(100, 0, "a"));
}

TEST(ScanCursor, StopsFoundAcrossWindows) {
    // A stop set that holds byte 0: the scan ends at a stop, a window's end goes on to
    // the next window, and the document's end ends it.
    constexpr uint8_t classStop = 4;
    ByteClassTable stops = classes;
    stops.Add(" ", classStop);
    stops.of[0] |= classStop;
    const int32_t size = 3 * DocumentAccessor::windowSize + 17;
    MemoryDocument document(Text(size, 5000));
    DocumentAccessor accessor(&document);
    ScanCursor cursor(accessor);
    EXPECT_EQ(cursor.SkipToStop(0, stops, classStop), 4999);
    EXPECT_EQ(cursor.SkipToStop(4999, stops, classStop), 4999);
    EXPECT_EQ(cursor.SkipToStop(5000, stops, classStop), 9999);
    EXPECT_EQ(cursor.SkipToStop(10000, stops, classStop), size);
    EXPECT_EQ(cursor.SkipToStop(size, stops, classStop), size);
}

TEST(ScanCursor, BlocksStopWhereTheTableStops) {
    // Two stop sets as a lexer has them: one that the bytes up to "$" and three others
    // cover, one of the line ends below CR and four others, where blanks are no stops.
    constexpr uint8_t classWordStop = 1, classTextStop = 2;
    constexpr ByteClassTable stops = [] {
        ByteClassTable table;
        table.Add(" \t\n\r#$+:\\", classWordStop);
        table.Add("\n\r#$;\\", classTextStop);
        table.of[0] |= classWordStop | classTextStop;
        return table;
    }();
    using WordStops = StopBytes<'$' + 1, '+', ':', '\\'>;
    using TextStops = StopBytes<'\r' + 1, '#', '$', ';', '\\'>;
    static_assert(WordStops::Covers(stops, classWordStop) && TextStops::Covers(stops, classTextStop), "");
    static_assert(!StopBytes<'$' + 1, ':', '\\'>::Covers(stops, classWordStop), "'+' is missing");

    // Bytes that are stops, that lie next to them, that only a block's test takes for one
    // ("!", controls) and high bytes, among letters; zeros too.
    const std::string pool = std::string("abcdefghij%!\"\x01\x0b\x7f\x80\xff \t\n\r#$+:;\\") + '\0';
    std::string text;
    uint32_t seed = 12345;
    for (int i = 0; i < 2 * DocumentAccessor::windowSize + 100; i++) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t draw = (seed >> 16) % 64;
        text += draw < pool.size() ? pool[draw] : char('k' + draw % 16);
    }
    MemoryDocument document(text);
    DocumentAccessor accessor(&document);
    ScanCursor cursor(accessor);
    for (const int32_t start : {0, DocumentAccessor::windowSize, int32_t(text.size()) - 40}) {
        const char *bytes;
        const int32_t held = cursor.View(start, bytes);
        ASSERT_GT(held, 0);
        for (int32_t k = 0; k <= held; k++) {
            ASSERT_EQ(ScanCursor::StopInBlocks<WordStops>(bytes + k, stops, classWordStop),
                      ScanCursor::StopIn(bytes + k, stops, classWordStop))
                << start + k;
            ASSERT_EQ(ScanCursor::StopInBlocks<TextStops>(bytes + k, stops, classTextStop),
                      ScanCursor::StopIn(bytes + k, stops, classTextStop))
                << start + k;
        }
    }
}

TEST(ScanCursor, AnyOfFiveBytes) {
    const std::string text = std::string(40, 'a') + "$" + std::string(3, 'b') + '\0' + "\n";
    struct Case {
        int32_t from;
        int32_t count;
        char a, b, c, d, e;
        int32_t expected;
    };
    const Case cases[] = {
        {0, int32_t(text.size()), '\n', '\r', '\\', '$', 0, 40},       // past two blocks of sixteen
        {41, int32_t(text.size()) - 41, '\n', '\r', '\\', '$', 0, 3},  // a zero byte in the tail
        {41, int32_t(text.size()) - 41, '\n', '\n', '\n', '\n', '\n', 4},
        {0, 40, '$', '$', '$', '$', '$', 40},  // none within the count
        {0, 0, 'a', 'a', 'a', 'a', 'a', 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScanCursor::FindAnyOf(text.data() + c.from, c.count, c.a, c.b, c.c, c.d, c.e), c.expected)
            << c.from << " " << c.count;
}

TEST(ScanCursor, WordsOfAListAtAPosition) {
    std::string text = Text(9000, 9);
    text.replace(100, 5, "ifeq ");
    const int32_t across = DocumentAccessor::windowSize - 2;
    text.replace(size_t(across), 5, "ifeq ");
    MemoryDocument document(text);
    DocumentAccessor accessor(&document);
    ScanCursor cursor(accessor);
    WordList list;
    list.SetWords("ifeq ^ab");
    const char *bytes;
    ASSERT_EQ(cursor.View(0, bytes), DocumentAccessor::windowSize);
    EXPECT_TRUE(cursor.TextInList(100, 4, list));
    EXPECT_FALSE(cursor.TextInList(100, 3, list));
    EXPECT_TRUE(cursor.TextInList(across, 4, list));  // read across the window's end
    // Read as a copy into a buffer of the size given would hold it: too long is empty.
    EXPECT_TRUE(cursor.TextInList(0, 63, list, 64));
    EXPECT_FALSE(cursor.TextInList(0, 64, list, 64));
    EXPECT_TRUE(cursor.TextInList(0, 64, list));
    EXPECT_FALSE(cursor.TextInList(0, 0, list));
}

}  // namespace
