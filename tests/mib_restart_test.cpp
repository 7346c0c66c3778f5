// Where Mib passes begin and end: the restart table, the restart search, and passes that
// must stop whatever the text.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "NodeProbeSeam.h"
#include "mib_test_support.h"

using namespace mib;

namespace {

using mibtest::OwnedLexer;

/// The StartStyling positions in the call log.
std::vector<int32_t> StylingStarts(const MemoryDocument &document) {
    // A pass is expected to log a single StartStyling, so the tests compare the result with a list
    // of one position. The log must be enabled after any preparing pass, or that pass's start
    // would be listed too.
    std::vector<int32_t> starts;
    for (const DocumentCall &call : document.log) {
        if (call.kind == DocumentCall::StartStyling)
            starts.push_back(call.first);
    }
    return starts;
}

/// The lines whose levels the log shows written.
std::vector<int32_t> LevelLines(const MemoryDocument &document) {
    std::vector<int32_t> lines;
    for (const DocumentCall &call : document.log) {
        // The field `first` holds a line here, where for StartStyling it holds a byte position.
        if (call.kind == DocumentCall::SetLevel)
            lines.push_back(call.first);
    }
    return lines;
}

// Counts the calls that change styles or levels, so 0 means the pass left the document as it was.
size_t Writes(const MemoryDocument &document) {
    size_t writes = 0;
    for (const DocumentCall &call : document.log) {
        // Each comparison is a bool, so a call adds 1 if it is one of the four kinds and 0
        // otherwise.
        writes += call.kind == DocumentCall::StartStyling || call.kind == DocumentCall::SetStyles ||
                  call.kind == DocumentCall::SetStyleFor || call.kind == DocumentCall::SetLevel;
    }
    return writes;
}

TEST(MibRestartTableTest, RecordsPointsAtLeastTheSpacingApart) {
    MibRestartTable table;
    // The table starts with the point 0. 100 and 255 lie less than 256 past it and are dropped,
    // 256 is kept, 400 and 511 are too near to that, and 512 and 2000 are kept.
    for (int32_t position : {100, 255, 256, 400, 511, 512, 2000})
        table.Record(position);
    EXPECT_EQ(std::vector<int32_t>(table.restartPoints, table.restartPoints + table.restartCount),
              (std::vector<int32_t>{0, 256, 512, 2000}));
}

TEST(MibRestartTableTest, DoublesWhenFull) {
    MibRestartTable table;
    // With the point 0 already there, these 127 positions fill the table to exactly 128, which
    // must not make it grow yet.
    for (int32_t i = 1; i < 128; i++)
        table.Record(i * 256);
    EXPECT_EQ(table.restartCount, 128);
    EXPECT_EQ(table.restartCapacity, 128);
    // The first point beyond the capacity doubles it, from 128 to 256.
    table.Record(128 * 256);
    EXPECT_EQ(table.restartCount, 129);
    EXPECT_EQ(table.restartCapacity, 256);
    // Growing must carry over the old points in order as well as add the new one.
    for (int32_t i = 0; i < 129; i++)
        ASSERT_EQ(table.restartPoints[i], i * 256);
}

TEST(MibRestartTableTest, FindsTheLastPointAtOrBefore) {
    MibRestartTable table;
    for (int32_t position : {300, 700, 1000})
        table.Record(position);
    struct Case {
        int32_t position;
        int32_t index;
    };
    // The points are 0, 300, 700 and 1000, and Find returns an index, not a position. 699 still
    // belongs to index 1 and 700 to index 2; anything past the last point gives the last index.
    for (const Case &c : {Case{0, 0}, Case{299, 0}, Case{300, 1}, Case{650, 1}, Case{699, 1}, Case{700, 2},
                          Case{999, 2}, Case{1000, 3}, Case{1 << 30, 3}})
        EXPECT_EQ(table.Find(c.position), c.index) << c.position;
}

TEST(MibRestartTableTest, WithoutAnArrayRecordsNothing) {
    MibRestartTable table;
    // Releasing leaves a null array, so Record has to check for it before it writes.
    table.Release();
    table.Record(1000);
    EXPECT_EQ(table.restartPoints, nullptr);
    EXPECT_EQ(table.restartCount, 0);
}

/// Lines of 100 bytes: blanks and a line end, each a complete (empty) definition.
std::string BlankLines(int count) {
    // Line n begins at byte n * 100, so the points 300 and 700 used below are line starts.
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::string(99, ' ') + "\n";
    return text;
}

TEST(MibRestartSearchTest, RestartsAtTheLastPointAndCutsTheTableBack) {
    struct Case {
        int32_t rangeStart;
        // Where the pass should begin: the last recorded point at or before rangeStart.
        int32_t restart;
        // The points that must survive. Those after the restart are cut, because the pass may find
        // other ones there.
        std::vector<int32_t> kept;
    };
    // A range from 650 goes back to 300 and loses 700, one from 700 begins at that very point, and
    // one from 299 falls back to 0 and loses both.
    const Case cases[] = {{650, 300, {0, 300}}, {700, 700, {0, 300, 700}}, {299, 0, {0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rangeStart);
        OwnedLexer lexer;
        // The points are recorded by hand before any pass, so the search is tested apart from how
        // a pass chooses its points.
        lexer->restarts.Record(300);
        lexer->restarts.Record(700);
        MemoryDocument document(BlankLines(20));
        document.EnableLog(true);
        lexer->Lex(unsigned(c.rangeStart), 1, 0, &document);
        EXPECT_EQ(StylingStarts(document), std::vector<int32_t>{c.restart});
        // The pass records new points only past the one it began at.
        const auto points = mibtest::RestartPoints(*lexer.lexer);
        // Guards the iterator arithmetic on the next line, which needs at least that many points.
        ASSERT_GE(points.size(), c.kept.size());
        EXPECT_EQ(std::vector<int32_t>(points.begin(), points.begin() + c.kept.size()), c.kept);
        // What follows the kept points was added by this pass, and it has to keep the spacing of
        // 256 from the point before it.
        for (size_t i = c.kept.size(); i < points.size(); i++)
            EXPECT_GE(points[i], points[i - 1] + 256);
    }
}

TEST(MibRestartSearchTest, ALaterPassBeginsAtAPointAnEarlierOneRecorded) {
    OwnedLexer lexer;
    const std::string text = mibtest::Definitions(40);
    MemoryDocument document(text);
    lexer->Lex(0, document.Length(), 0, &document);
    const auto points = mibtest::RestartPoints(*lexer.lexer);
    ASSERT_GT(points.size(), 10u);
    // A point well inside the table, so that there are points both before and after it.
    const int32_t point = points[7];
    document.EnableLog(true);
    // 50 is less than the spacing of 256, so no other point can lie between this one and the start
    // of the range.
    lexer->Lex(unsigned(point + 50), 20, 0, &document);
    EXPECT_EQ(StylingStarts(document), std::vector<int32_t>{point});
    EXPECT_EQ(mibtest::StyleText(document.Styles()), mibtest::LexWhole(text).styles);
}

/// A module in which the closing brace of an object identifier value records a point
/// inside its line, followed on that line by a comment, then a comment line. The first
/// line, a comment, records no point, so the brace lies far enough from the last one.
std::string PointInsideALine() {
    // The x line begins at byte 304, more than the spacing of 256 past the point 0, so the brace
    // may record a point. Counted from 0, the lines are a comment, x, the comment line and y.
    return "-- " + std::string(300, '=') + "\nx OBJECT IDENTIFIER ::= { a 1 } -- note\n-- a comment line\n" +
           "y OBJECT IDENTIFIER ::= { b 2 }\n";
}

TEST(MibRestartSearchTest, APointInsideALineServesALaterLineAndKeepsItsLevel) {
    const std::string text = PointInsideALine();
    const auto whole = mibtest::LexWhole(text);
    // The point lies just past the brace, at the first byte after the value.
    const int32_t point = int32_t(text.find('}')) + 1;
    // The rest of the test rests on this point being recorded, so its absence ends the test here.
    ASSERT_NE(std::find(whole.restartPoints.begin(), whole.restartPoints.end(), point),
              whole.restartPoints.end());

    OwnedLexer lexer;
    MemoryDocument document(text);
    lexer->Lex(0, document.Length(), 0, &document);
    document.EnableLog(true);
    const int32_t nextLine = int32_t(text.find("-- a comment"));
    lexer->Lex(unsigned(nextLine), document.Length() - nextLine, 0, &document);
    EXPECT_EQ(StylingStarts(document), std::vector<int32_t>{point});
    const std::vector<int32_t> lines = LevelLines(document);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), 2) << "the line of the point keeps its level";
    // The comment after the point does not begin a comment block.
    EXPECT_EQ(document.Levels(), whole.levels);
    EXPECT_EQ(mibtest::StyleText(document.Styles()), whole.styles);
}

TEST(MibRestartSearchTest, ARangeThatBeginsInTheLineOfAPointBeginsEarlier) {
    const std::string text = PointInsideALine();
    const int32_t point = int32_t(text.find('}')) + 1;
    OwnedLexer lexer;
    MemoryDocument document(text);
    lexer->Lex(0, document.Length(), 0, &document);
    // Makes sure the table reaches the brace, so that an earlier start below is a choice of the
    // search and not a lack of points.
    ASSERT_EQ(lexer->restarts.restartPoints[lexer->restarts.restartCount - 1] >= point, true);
    document.EnableLog(true);
    // Three bytes past the point is inside the note on the same line.
    lexer->Lex(unsigned(point + 3), 5, 0, &document);
    const auto starts = StylingStarts(document);
    ASSERT_EQ(starts.size(), 1u);
    // A pass that must write this line's level has to see the line from its start, so it begins
    // before the x and passes over the point after the brace.
    EXPECT_LT(starts[0], int32_t(text.find('x')));
    EXPECT_EQ(mibtest::StyleText(document.Styles()), mibtest::LexWhole(text).styles);
}

TEST(MibPassEndTest, TextTypedAfterATrailingNameIsReadWithTheName) {
    // The name waits for its macro on the next line; the end of the document emits it, but
    // a pass for text typed after it must not begin there, or the name keeps style 0.
    const std::string text = mibtest::Definitions(1) + "foo" + std::string(300, ' ') + "\n";
    EditorSession session(CreateMibLexer(), text);
    session.StyleAll();
    // The 300 blanks put the end far enough from the previous point for the spacing to allow one
    // there; it must be missing because the name is still waiting.
    EXPECT_NE(mibtest::RestartPoints(*static_cast<MibLexer *>(session.Lexer())).back(), int32_t(text.size()));
    const std::string typed = "OBJECT-TYPE\n    ::= { c 1 }\n";
    // Each character is inserted at the current end and styled at once, as in typing, so the name
    // is read again with each unfinished form of the macro word.
    for (size_t n = 1; n <= typed.size(); n++) {
        session.Insert(int32_t(text.size() + n - 1), typed.substr(n - 1, 1));
        session.StyleAll();
    }
    const mibtest::Lexed whole = mibtest::LexWhole(text + typed);
    EXPECT_EQ(mibtest::StyleText(session.Document().Styles()), whole.styles);
    EXPECT_EQ(session.Document().Levels(), whole.levels);
    // Comparing with a whole lex would not notice if both left the name unstyled, so its three
    // bytes are also checked for style 2.
    EXPECT_EQ(whole.styles.substr(mibtest::Definitions(1).size(), 3), "222");
}

TEST(MibPassEndTest, EmptyDocumentEndsWithoutWriting) {
    OwnedLexer lexer;
    MemoryDocument document("");
    document.EnableLog(true);
    lexer->Lex(0, 0, 0, &document);
    // The two ranges reach past the empty document, and must be cut to nothing.
    lexer->Lex(0, 10, 0, &document);
    lexer->Lex(5, 10, 0, &document);
    EXPECT_EQ(Writes(document), 0u);
    EXPECT_EQ(document.outOfRangeWrites, 0);
}

TEST(MibPassEndTest, RangesAtAndPastTheEndEnd) {
    // The last line end records a point at the very end of the document.
    const std::string text = mibtest::Definitions(3) + std::string(300, ' ') + "\n";
    OwnedLexer lexer;
    MemoryDocument document(text);
    lexer->Lex(0, document.Length(), 0, &document);
    ASSERT_EQ(mibtest::RestartPoints(*lexer.lexer).back(), document.Length());
    document.EnableLog(true);
    // One start is exactly at the end, where a restart point lies, and the other is 7 bytes past
    // it.
    for (unsigned start : {unsigned(document.Length()), unsigned(document.Length()) + 7}) {
        for (int length : {0, 1, 100}) {
            // Clearing the log makes each combination count its own writes.
            document.ClearLog();
            lexer->Lex(start, length, 0, &document);
            EXPECT_EQ(Writes(document), 0u) << start << " " << length;
        }
    }
    // An empty range inside the document asks for nothing either.
    document.ClearLog();
    // The start is a recorded point inside the text, so only the length of 0 can keep the pass
    // from writing.
    lexer->Lex(unsigned(mibtest::RestartPoints(*lexer.lexer)[1]), 0, 0, &document);
    EXPECT_EQ(Writes(document), 0u);
    EXPECT_EQ(document.outOfRangeWrites, 0);
}

TEST(MibPassEndTest, EveryOpenContainerAtTheEndIsEmittedAndThePassEnds) {
    // Each ending leaves something unfinished: a string, a value, parentheses, an import list, a
    // sequence, a comment, or a name that waits for what follows.
    const char *endings[] = {
        "x \"never closed",
        "x \"never closed\n   ",
        "x ::= { a b",
        "x (SIZE 1",
        "IMPORTS a, b FROM",
        "E ::= SEQUENCE { a B, c",
        "S ::= INTEGER { up(1",
        "x { y",
        "E ::= SEQUENCE { a IMPORTS b",
        "-- a comment",
        "x",
        "x ::=",
    };
    for (const char *ending : endings) {
        for (const char *mode : {"0", "1", "2"}) {
            SCOPED_TRACE(std::string(ending) + ", helper mode " + mode);
            const std::string text = mibtest::Definitions(2) + ending;
            OwnedLexer lexer;
            // The property is set before the pass, since it changes how an unclosed string is
            // read.
            lexer->PropertySet("lexer.mib.string.termination.helper.mode", mode);
            MemoryDocument document(text);
            lexer->Lex(0, document.Length(), 0, &document);
            // Being styled up to the length shows that the bytes held in open containers were
            // written out too.
            EXPECT_EQ(document.StylingPosition(), document.Length());
            EXPECT_EQ(document.outOfRangeWrites, 0);
            // A later range at the end, and one just before it.
            lexer->Lex(unsigned(document.Length()), 0, 0, &document);
            lexer->Lex(unsigned(document.Length() - 1), 1, 0, &document);
            EXPECT_EQ(document.StylingPosition(), document.Length());
        }
    }
}

TEST(MibPassEndTest, AFailedNodeEndsThePassWithWhatWasEmitted) {
    const std::string text = mibtest::Definitions(3) + "x ::= { a b";
    const auto whole = mibtest::LexWhole(text);
    OwnedLexer counter;
    MemoryDocument counted(text);
    counter->Lex(0, counted.Length(), 0, &counted);
    // An undisturbed pass tells how many nodes it asks for, which bounds the loop below.
    const int32_t attempts = NodeProbeSeam::Of(*counter).lastPassCount;
    ASSERT_GT(attempts, 20);
    // Each node of the pass fails once, counted from 1, so the failure hits every stage of
    // building and emitting.
    for (int32_t failAt = 1; failAt <= attempts; failAt++) {
        OwnedLexer lexer;
        NodeProbeSeam::Of(*lexer).failAt = failAt;
        MemoryDocument document(text);
        lexer->Lex(0, document.Length(), 0, &document);
        EXPECT_EQ(document.outOfRangeWrites, 0);
        const int32_t styled = document.StylingPosition();
        // A failed node must stop the pass short of the end; reaching it would mean the failure
        // was passed over.
        EXPECT_LT(styled, document.Length()) << failAt;
        // Only the bytes before the styling position count as written, and these must equal those
        // of the undisturbed pass.
        EXPECT_EQ(mibtest::StyleText(document.Styles()).substr(0, size_t(styled)),
                  whole.styles.substr(0, size_t(styled)))
            << failAt;
        // The next pass, with memory again, styles everything.
        NodeProbeSeam::Of(*lexer).failAt = 0;
        lexer->Lex(0, document.Length(), 0, &document);
        EXPECT_EQ(mibtest::StyleText(document.Styles()), whole.styles) << failAt;
    }
}

/// Runs `work` on a thread with a stack of `size` bytes.
void OnSmallStack(size_t size, std::function<void()> work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, size);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer pthread_create takes, so
    // the work travels through the void pointer.
    auto run = [](void *argument) -> void * {
        (*static_cast<std::function<void()> *>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    // The thread uses `work` through its address, so this function must not return before the
    // thread has ended.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(MibPassEndTest, AMegabyteOfOpeningsIsSafeOnASmallStack) {
    for (const char *unit : {"{", "\"", "(", "{\"(", "x ::= SEQUENCE {", "IMPORTS "}) {
        std::string text;
        // Units are added whole, so the text ends at a megabyte or a few bytes past it.
        while (text.size() < (1u << 20))
            text += unit;
        // The stack is as large as the text. With "{" there are 1,048,576 openings, one byte of
        // stack for each, so a pass that called itself once per opening would run out.
        OnSmallStack(1u << 20, [&text]() {
            OwnedLexer lexer;
            MemoryDocument document(text);
            lexer->Lex(0, document.Length(), 0, &document);
            EXPECT_EQ(document.StylingPosition(), document.Length());
        });
    }
}

}  // namespace
