// The scanning cursor: views, runs and text over a document larger than the read window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DocumentAccessor.h"
#include "MemoryDocument.h"
#include "ScanCursor.h"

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

}  // namespace
