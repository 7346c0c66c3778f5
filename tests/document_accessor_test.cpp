// The accessor's read window and style buffer, seen through the document's call log,
// and the request's clamping of styles to the range.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "LexRequest.h"
#include "MemoryDocument.h"

namespace {

// The byte at position i is i modulo 10, so the value read shows whether the right position was
// fetched, as '1' does for 5001.
std::string Digits(size_t size) {
    std::string text(size, 0);
    for (size_t i = 0; i < size; i++)
        text[i] = char('0' + i % 10);
    return text;
}

// Keeps the calls in the order they were logged.
std::vector<DocumentCall> CallsOf(const MemoryDocument &document, DocumentCall::Kind kind) {
    std::vector<DocumentCall> calls;
    for (const DocumentCall &call : document.log) {
        if (call.kind == kind)
            calls.push_back(call);
    }
    return calls;
}

}  // namespace

TEST(DocumentAccessor, WindowFollowsTheReads) {
    MemoryDocument document(Digits(10000));
    document.EnableLog(true);
    DocumentAccessor accessor(&document);
    EXPECT_EQ(accessor.CharAt(0, ' '), '0');
    EXPECT_EQ(accessor.CharAt(9999, ' '), '9');
    EXPECT_EQ(accessor.CharAt(5000, ' '), '0');
    EXPECT_EQ(accessor.CharAt(5001, ' '), '1') << "inside the window: no new read";
    // Each window is 4000 bytes and begins 500 before the position read, moved to stay inside the
    // document: 0 cannot go lower, 9999 gets the last 4000 bytes from 6000, and 5000 gets 4500 to
    // 8499, which also holds 5001.
    const std::vector<DocumentCall> expected = {
        {DocumentCall::GetCharRange, 0, 4000},
        {DocumentCall::GetCharRange, 6000, 4000},
        {DocumentCall::GetCharRange, 4500, 4000},
    };
    EXPECT_EQ(document.log, expected);
}

TEST(DocumentAccessor, OutsideTheDocumentReadsTheDefault) {
    MemoryDocument document("abc");
    DocumentAccessor accessor(&document);
    EXPECT_EQ(accessor.CharAt(-1, 'x'), 'x');
    // Position 3 equals the length and so is already outside; 2 is the last one inside.
    EXPECT_EQ(accessor.CharAt(3, 'y'), 'y');
    EXPECT_EQ(accessor.CharAt(2, 'y'), 'c');
    // The extreme positions would overflow if an offset were added to or taken from them before
    // the bounds check.
    EXPECT_EQ(accessor.CharAt(INT32_MAX, 0), 0);
    EXPECT_EQ(accessor.CharAt(INT32_MIN, 0), 0);
    EXPECT_EQ(accessor.RawCharAt(7), 0) << "a raw read past the end stays inside the buffer";

    MemoryDocument empty;
    DocumentAccessor nothing(&empty);
    EXPECT_EQ(nothing.CharAt(0, 'z'), 'z');
    EXPECT_EQ(nothing.CharAt(-5, 'z'), 'z');
}

TEST(DocumentAccessor, FlushEmptiesTheWindow) {
    MemoryDocument document(Digits(100));
    document.EnableLog(true);
    DocumentAccessor accessor(&document);
    accessor.CharAt(10, ' ');
    accessor.Flush();
    accessor.CharAt(10, ' ');
    // Without the flush the second read would find position 10 in the window and the count would
    // be 1.
    EXPECT_EQ(CallsOf(document, DocumentCall::GetCharRange).size(), 2u);
}

// A run of 4000 or more goes out as one SetStyleFor, after whatever is buffered. A shorter run
// joins the buffer, which is sent first when the two together reach 4000: 3000 + 1000 sends the
// 3000, while 3000 + 999 sends nothing yet.
TEST(LexRequest, LongRunsGoOutWholeShortOnesAreBuffered) {
    const struct {
        int32_t buffered;  // styles already in the buffer
        int32_t run;
        std::vector<DocumentCall> calls;  // sent while styling, before the final flush
    } cases[] = {
        {0, 4000, {{DocumentCall::SetStyleFor, 4000, 5}}},
        {0, 3999, {}},
        {3000, 1000, {{DocumentCall::SetStyles, 3000, 0}}},
        {3000, 999, {}},
        {3000, 5000, {{DocumentCall::SetStyles, 3000, 0}, {DocumentCall::SetStyleFor, 5000, 5}}},
    };
    for (const auto &c : cases) {
        MemoryDocument document(std::string(20000, 'a'));
        LexRequest request(&document, nullptr, 0, document.Length());
        request.RestartAt(0);
        if (c.buffered > 0)
            request.ColourTo(c.buffered - 1, 1);
        // The log starts only now, so that the restart and the filling of the buffer do not show
        // in it.
        document.EnableLog(true);
        // ColourTo takes the last position to style, not the one after it, hence the - 1.
        request.ColourTo(c.buffered + c.run - 1, 5);
        EXPECT_EQ(document.log, c.calls) << c.buffered << " + " << c.run;
        // The next segment begins after the run even when its styles are still in the buffer.
        EXPECT_EQ(request.accessor.segmentStart, uint32_t(c.buffered + c.run));
    }
}

TEST(LexRequest, StylingIsClampedToTheRange) {
    MemoryDocument document(std::string(300, 'a'));
    document.EnableLog(true);
    LexRequest request(&document, nullptr, 100, 100);
    request.RestartAt(40);
    // Restarting before the range moves its start back and keeps its end at 200, so the length
    // grows from 100 to 200 - 40 = 160.
    EXPECT_EQ(request.rangeStart, 40);
    EXPECT_EQ(request.rangeLength, 160) << "the end of the range stays";
    request.ColourTo(30, 1);  // before the range: nothing
    request.ColourTo(99, 2);
    // Byte 99 keeps style 2, as there is nothing left to style up to it.
    request.ColourTo(99, 3);  // the same position again: nothing
    EXPECT_FALSE(request.done);
    request.ColourTo(250, 4);  // past the end: clamped, and the range is done
    EXPECT_TRUE(request.done);
    request.ColourTo(260, 5);  // after done: nothing
    request.accessor.Flush();
    // Bytes 40 to 99 and 100 to 199 are 60 + 100 = 160 styles, few enough to stay buffered and go
    // out in one call at the flush.
    const std::vector<DocumentCall> expected = {
        {DocumentCall::StartStyling, 40, 0},
        {DocumentCall::SetStyles, 160, 0},
    };
    EXPECT_EQ(document.log, expected);
    for (int32_t i = 0; i < 300; i++) {
        const int want = i < 40 ? 0 : i < 100 ? 2 : i < 200 ? 4 : 0;
        ASSERT_EQ(document.Styles()[size_t(i)], want) << i;
    }
}

TEST(LexRequest, EmptyRangeSendsNothing) {
    MemoryDocument document(std::string(50, 'a'));
    document.EnableLog(true);
    LexRequest request(&document, nullptr, 20, 0);
    request.RestartAt(20);  // at or past the end of an empty range: nothing is sent
    request.RestartAt(25);
    // The restart at 25 is held at the end of the range, so the start never passes it.
    EXPECT_EQ(request.rangeStart, 20);
    EXPECT_EQ(request.rangeLength, 0);
    request.ColourTo(19, 1);
    EXPECT_FALSE(request.done);
    // The range ends at 20, so reaching that position marks it done even though no byte was
    // styled; 19 lies before it and does not.
    request.ColourTo(20, 1);
    EXPECT_TRUE(request.done);
    request.accessor.Flush();
    EXPECT_TRUE(document.log.empty());
}

TEST(LexRequest, RestartLaterShortensTheRange) {
    MemoryDocument document(std::string(300, 'a'));
    LexRequest request(&document, nullptr, 100, 100);
    request.RestartAt(150);
    EXPECT_EQ(request.rangeStart, 150);
    EXPECT_EQ(request.rangeLength, 50);
    request.RestartAt(250);
    // A restart at 250 stops at the range's end, 200, and leaves it empty rather than negative.
    EXPECT_EQ(request.rangeStart, 200);
    EXPECT_EQ(request.rangeLength, 0);
}

// The runs of a line at once must reach the document exactly as one ColourTo per run
// would: the same calls, the same styles, the same end of the range, wherever the runs
// fall against the range and however full the buffer is.
TEST(LexRequest, ColourRunsSendsWhatColourToPerRunSends) {
    // The fixed seed makes a failing round repeat with the same numbers.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; round++) {
        const int32_t rangeStart = int32_t(random() % 200);
        const int32_t rangeLength = int32_t(random() % 6000);
        // Up to 4099 bytes come first, so the runs can fall on either side of the point where the
        // buffer is sent. When this exceeds rangeLength, the request is already done before the
        // runs arrive.
        const int32_t buffered = int32_t(random() % 4100);  // styled before the runs
        std::vector<int32_t> ends;
        std::vector<uint8_t> styles;
        // Ends rise strictly and are counted from the start of the line, each one past its run's
        // last byte. With a start of 100, ends 5 and 12 stand for ColourTo(104) and ColourTo(111).
        for (int32_t end = 0, n = 1 + int32_t(random() % 8); n > 0; n--) {
            end += 1 + int32_t(random() % 40);
            ends.push_back(end);
            styles.push_back(uint8_t(random() % 256));
        }
        std::vector<DocumentCall> logs[2];
        std::vector<char> styled[2];
        bool done[2];
        for (int way = 0; way < 2; way++) {
            MemoryDocument document(std::string(10000, 'a'));
            LexRequest request(&document, nullptr, rangeStart, rangeLength);
            request.RestartAt(rangeStart);
            document.EnableLog(true);
            const int32_t start = rangeStart + buffered;
            // With nothing buffered this asks for the byte before the range, which styles nothing.
            request.ColourTo(start - 1, 1);
            if (way == 0)
                request.ColourRuns(start, ends.data(), styles.data(), int(ends.size()));
            else
                for (size_t k = 0; k < ends.size(); k++)
                    request.ColourTo(start + ends[k] - 1, styles[k]);
            done[way] = request.done;
            request.accessor.Flush();
            // Taken after the flush, so the log also holds the styles that were still buffered
            // when the runs ended.
            logs[way] = document.log;
            styled[way] = document.Styles();
        }
        ASSERT_EQ(logs[0], logs[1]) << "round " << round;
        ASSERT_EQ(styled[0], styled[1]) << "round " << round;
        ASSERT_EQ(done[0], done[1]) << "round " << round;
    }
}
