// Our in-memory host: the document's line index and levels under edits, and the
// editor emulation's styled-up-to position and styling calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "MemoryDocument.h"
#include "TestLexer.h"

TEST(MemoryDocument, LineIndexKnowsAllThreeLineEnds) {
    MemoryDocument document("a\nb\r\nc\rd");
    EXPECT_EQ(document.LineCount(), 4);
    const int32_t lineOf[] = {0, 0, 1, 1, 1, 2, 2, 3, 3};
    for (int32_t position = 0; position <= document.Length(); position++)
        EXPECT_EQ(document.LineFromPosition(position), lineOf[position]) << position;
    EXPECT_EQ(document.LineStart(2), 5);
    // A line past the last one starts at the end of the text.
    EXPECT_EQ(document.LineStart(9), document.Length());
    EXPECT_EQ(MemoryDocument("x\n").LineCount(), 2) << "a final line end opens an empty line";
}

// The editing component's bookkeeping: a line split off by an insertion starts with the
// level of the line it came from, and a deleted line end drops the level of the line after
// it. Levels start as 0x401, 0x402, ... so that each line's own value shows.
struct LevelEditCase {
    const char *name;
    std::string text;
    // Chooses which of the two fields below counts: the bytes for an insertion, the length for a
    // deletion.
    bool insert;
    int32_t position;
    std::string bytes;  // inserted
    int32_t length;     // deleted
    std::string after;
    // One level for each line after the edit, so the size is also the expected line count.
    std::vector<int32_t> levels;
};

TEST(MemoryDocument, EditsKeepLevelsAsTheComponentDoes) {
    // Take the deleted line: "a", "b", "c" and the empty last line start as 0x401 to 0x404.
    // Deleting "b" and its line end keeps 0x402 on the line where the edit was and drops 0x403
    // after it. In the reverse direction, a byte between CR and LF makes two line ends of one, and
    // the new line copies 0x401.
    const LevelEditCase cases[] = {
        {"LF splits a line", "a\nb\n", true, 1, "\n", 0, "a\n\nb\n", {0x401, 0x401, 0x402, 0x403}},
        {"lines inserted at a line start",
         "one\ntwo\n",
         true,
         4,
         "x\ny\n",
         0,
         "one\nx\ny\ntwo\n",
         {0x401, 0x402, 0x402, 0x402, 0x403}},
        {"the empty last line lends its level", "a\n", true, 2, "b\n", 0, "a\nb\n", {0x401, 0x402, 0x402}},
        {"bytes without a line end", "a\nb", true, 3, "xyz", 0, "a\nbxyz", {0x401, 0x402}},
        {"CR LF splits a line", "ab\r\nc", true, 1, "\r\n", 0, "a\r\nb\r\nc", {0x401, 0x401, 0x402}},
        {"a byte between CR and LF", "a\r\nb", true, 2, "x", 0, "a\rx\nb", {0x401, 0x401, 0x402}},
        {"lone CR splits a line", "ab\rc", true, 1, "\r", 0, "a\rb\rc", {0x401, 0x401, 0x402}},
        {"LF after a lone CR: still one line end", "a\rb", true, 2, "\n", 0, "a\r\nb", {0x401, 0x402}},
        {"a joined line drops its level", "a\nb\nc", false, 1, "", 1, "ab\nc", {0x401, 0x403}},
        {"a deleted line: the next line's level goes",
         "a\nb\nc\n",
         false,
         2,
         "",
         2,
         "a\nc\n",
         {0x401, 0x402, 0x404}},
        {"several lines at once", "a\nb\nc\nd", false, 1, "", 5, "ad", {0x401}},
        {"CR LF joins as one line end", "a\r\nb\r\nc", false, 1, "", 2, "ab\r\nc", {0x401, 0x403}},
        {"lone CR joins", "a\rb\rc", false, 3, "", 1, "a\rbc", {0x401, 0x402}},
        {"a deleted CR of CR LF keeps the line end", "a\r\nb", false, 1, "", 1, "a\nb", {0x401, 0x402}},
        {"CR and LF brought together", "a\rx\nb", false, 2, "", 1, "a\r\nb", {0x401, 0x403}},
        {"LF of CR LF deleted before an LF", "a\r\n\nb", false, 2, "", 1, "a\r\nb", {0x401, 0x403}},
        {"the empty last line goes", "a:\n\tb\n", false, 3, "", 3, "a:\n", {0x401, 0x402}},
    };
    for (const LevelEditCase &c : cases) {
        MemoryDocument document(c.text);
        // Done before the edit, while the line numbers are still those of the first text.
        for (int32_t line = 0; line < document.LineCount(); line++)
            document.SetLevel(line, 0x401 + line);
        if (c.insert)
            document.Insert(c.position, c.bytes);
        else
            document.Delete(c.position, c.length);
        EXPECT_EQ(document.Text(), c.after) << c.name;
        EXPECT_EQ(document.Levels(), c.levels) << c.name;
        EXPECT_EQ(document.LineCount(), int32_t(c.levels.size())) << c.name;
    }
}

TEST(MemoryDocument, WritesOutsideTheDocumentAreCounted) {
    MemoryDocument document("abc");
    document.StartStyling(1, 31);
    EXPECT_TRUE(document.SetStyleFor(2, 4));
    EXPECT_FALSE(document.SetStyleFor(1, 4));
    document.SetLevel(5, 0x400);
    EXPECT_EQ(document.outOfRangeWrites, 2);
    EXPECT_EQ(document.Styles(), std::vector<char>({0, 4, 4}));
}

/// Random edits, most of them near the last one as typing makes them, checked after each
/// against a plain string: the text, reads that cross the gap, styles written across it,
/// and the line of every position, whether the edit changed lines or only moved them.
TEST(MemoryDocument, EditsNearAndFarAgreeWithAPlainString) {
    // The fixed seed makes every run do the same edits, so the edit number in a message leads back
    // to the failure.
    std::mt19937 random(12);
    // An n of 0 is taken as 1, which gives 0 instead of a division by zero.
    const auto below = [&random](size_t n) { return size_t(random() % std::max<size_t>(n, 1)); };
    std::string plain = "ab\r\ncd\nef\rgh\n";
    std::vector<char> plainStyles(plain.size(), 0);
    MemoryDocument document(plain);
    // The first two pieces have no line end. Three insertions in four choose from those two and
    // the rest from all six, so both edits that only move lines and edits that split them or
    // complete a CR LF come up.
    const char pieces[][4] = {"x", "yz", "\n", "\r", "q\r\n", "\r\n"};
    size_t at = 3;
    for (int edit = 0; edit < 3000; edit++) {
        if (below(10) == 0)
            at = below(plain.size() + 1);  // a jump; otherwise the edit stays near the last
        // Held to the end of the text, where an insertion is still valid. A deletion needs a byte
        // after the position, so at the end the edit is an insertion.
        at = std::min(at + below(3), plain.size());
        if (below(3) == 0 && at < plain.size()) {
            const size_t count = std::min(plain.size() - at, 1 + below(3));
            plain.erase(at, count);
            plainStyles.erase(plainStyles.begin() + long(at), plainStyles.begin() + long(at + count));
            document.Delete(int32_t(at), int32_t(count));
        } else {
            const std::string piece = below(4) == 0 ? pieces[below(6)] : pieces[below(2)];
            plain.insert(at, piece);
            // The styles must stay as long as the text, since both are indexed by the same
            // positions.
            plainStyles.insert(plainStyles.begin() + long(at), piece.size(), 0);
            document.Insert(int32_t(at), piece);
        }
        // Styles over a stretch around the edit, which the gap may cut.
        const size_t from = at > 5 ? at - 5 : 0;
        // At most 9 bytes, from 5 before the edit to 4 after it, and fewer near either end of the
        // text.
        const size_t count = std::min(plain.size() - from, size_t(9));
        std::vector<char> written(count);
        for (size_t i = 0; i < count; i++)
            written[i] = char(1 + (edit + int(i)) % 30);
        document.StartStyling(int32_t(from), 31);
        ASSERT_TRUE(document.SetStyles(int32_t(count), written.data()));
        std::copy(written.begin(), written.end(), plainStyles.begin() + long(from));

        ASSERT_EQ(document.Length(), int32_t(plain.size()));
        std::string read(count, '?');
        document.GetCharRange(&read[0], int32_t(from), int32_t(count));
        ASSERT_EQ(read, plain.substr(from, count)) << "edit " << edit;
        for (size_t i = from; i < from + count; i++)
            ASSERT_EQ(document.StyleAt(int32_t(i)), plainStyles[i]) << "edit " << edit;
        // Comparing everything is slow, so it is done at every 50th edit and at each of the last
        // 49. The checks above cover the stretch near the edit every time.
        if (edit % 50 == 0 || edit > 2950) {
            ASSERT_EQ(document.Text(), plain) << "edit " << edit;
            ASSERT_EQ(document.Styles(), plainStyles) << "edit " << edit;
            // This one builds its line index from the whole text at once, while the tested
            // document has carried its own through all the edits. The two must agree on each line
            // start and each position, the end included.
            const MemoryDocument fresh(plain);
            ASSERT_EQ(document.LineCount(), fresh.LineCount()) << "edit " << edit;
            for (int32_t line = 0; line < fresh.LineCount(); line++)
                ASSERT_EQ(document.LineStart(line), fresh.LineStart(line))
                    << "edit " << edit << ", line " << line;
            for (int32_t position = 0; position <= int32_t(plain.size()); position++)
                ASSERT_EQ(document.LineFromPosition(position), fresh.LineFromPosition(position))
                    << "edit " << edit << ", position " << position;
        }
    }
}

TEST(EditorSession, StylesFromTheEditedLineToTheWindowEnd) {
    EditorSession session(new TestLexer(), "alpha beta\ngamma delta\nepsilon\nzeta\n");
    MemoryDocument &document = session.Document();
    // The lines start at 0, 11, 23 and 31, so a window end of 15 falls inside the second line, and
    // styling stops there rather than at the line's end.
    EXPECT_TRUE(session.ShowWindow(0, 15));
    EXPECT_EQ(session.StyledUpTo(), 15) << "styles stop at the window's end";
    EXPECT_FALSE(session.ShowWindow(0, 15)) << "nothing stale, no call";

    session.StyleAll();
    EXPECT_EQ(session.StyledUpTo(), document.Length());
    session.Insert(14, "x");  // inside "gamma delta"
    // An edit makes everything from its position on stale, so the mark falls from the end of the
    // text back to 14.
    EXPECT_EQ(session.StyledUpTo(), 14);

    // Switched on only now, so the first StartStyling in the log comes from the call below and not
    // from the styling before.
    document.EnableLog(true);
    session.ShowWindow(0, 30);
    ASSERT_FALSE(document.log.empty());
    const auto first = std::find_if(document.log.begin(), document.log.end(), [](const DocumentCall &call) {
        return call.kind == DocumentCall::StartStyling;
    });
    // The iterator is read next, so the test must stop here if no such call was logged.
    ASSERT_NE(first, document.log.end());
    // Styling goes back from 14 to 11, the start of the line that holds the edit, and not just to
    // the edited byte.
    EXPECT_EQ(first->first, 11) << "restyling starts at the edited line";
    EXPECT_EQ(session.StyledUpTo(), 30);
}

TEST(EditorSession, PagingThroughEqualsOneCall) {
    std::string text;
    // The 200 lines come to 4690 bytes, so paging by 300 takes many calls.
    for (int i = 0; i < 200; i++)
        text += "word" + std::to_string(i) + " more words here\n";
    EditorSession paged(new TestLexer(), text);
    paged.PageThrough(300);
    EditorSession whole(new TestLexer(), text);
    whole.StyleAll();
    // Paging must have reached the end first; otherwise the comparison of styles below would fail
    // for bytes that were never styled.
    EXPECT_EQ(paged.StyledUpTo(), paged.Document().Length());
    // Equal styles mean the result does not depend on where one call stopped and the next went on.
    EXPECT_EQ(paged.Document().Styles(), whole.Document().Styles());
}
