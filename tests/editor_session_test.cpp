// Our in-memory host: the document's line index and levels under edits, and the
// editor emulation's styled-up-to position and styling calls.
#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_EQ(document.LineStart(9), document.Length());
    EXPECT_EQ(MemoryDocument("x\n").LineCount(), 2) << "a final line end opens an empty line";
}

TEST(MemoryDocument, EditsKeepLevelsWithTheirLines) {
    MemoryDocument document("one\ntwo\nthree\n");
    for (int32_t line = 0; line < document.LineCount(); line++)
        document.SetLevel(line, 0x400 + line);
    // The edited line keeps its level; the lines that the insertion adds after it are new.
    document.Insert(4, "new\n");
    EXPECT_EQ(document.Text(), "one\nnew\ntwo\nthree\n");
    const std::vector<int32_t> afterInsert = {0x400, 0x401, 0x400, 0x402, 0x403};
    EXPECT_EQ(document.Levels(), afterInsert);
    document.Delete(3, 4);  // the line end after "one" goes, and with it one line's level
    EXPECT_EQ(document.Text(), "one\ntwo\nthree\n");
    const std::vector<int32_t> afterDelete = {0x400, 0x400, 0x402, 0x403};
    EXPECT_EQ(document.Levels(), afterDelete);
    document.Insert(4, "\r");  // "\r" before "two": a line of its own
    document.Insert(5, "\n");  // then CR LF: still one line end
    EXPECT_EQ(document.LineCount(), 5);
    EXPECT_EQ(document.Levels().size(), 5u);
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

TEST(EditorSession, StylesFromTheEditedLineToTheWindowEnd) {
    EditorSession session(new TestLexer(), "alpha beta\ngamma delta\nepsilon\nzeta\n");
    MemoryDocument &document = session.Document();
    EXPECT_TRUE(session.ShowWindow(0, 15));
    EXPECT_EQ(session.StyledUpTo(), 15) << "styles stop at the window's end";
    EXPECT_FALSE(session.ShowWindow(0, 15)) << "nothing stale, no call";

    session.StyleAll();
    EXPECT_EQ(session.StyledUpTo(), document.Length());
    session.Insert(14, "x");  // inside "gamma delta"
    EXPECT_EQ(session.StyledUpTo(), 14);

    document.EnableLog(true);
    session.ShowWindow(0, 30);
    ASSERT_FALSE(document.log.empty());
    const auto first = std::find_if(document.log.begin(), document.log.end(), [](const DocumentCall &call) {
        return call.kind == DocumentCall::StartStyling;
    });
    ASSERT_NE(first, document.log.end());
    EXPECT_EQ(first->first, 11) << "restyling starts at the edited line";
    EXPECT_EQ(session.StyledUpTo(), 30);
}

TEST(EditorSession, PagingThroughEqualsOneCall) {
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "word" + std::to_string(i) + " more words here\n";
    EditorSession paged(new TestLexer(), text);
    paged.PageThrough(300);
    EditorSession whole(new TestLexer(), text);
    whole.StyleAll();
    EXPECT_EQ(paged.StyledUpTo(), paged.Document().Length());
    EXPECT_EQ(paged.Document().Styles(), whole.Document().Styles());
}
