// The pass checks must catch each way a pass can overstep, or they prove nothing.
#include <gtest/gtest.h>

#include "LexRequest.h"
#include "PassInvariants.h"
#include "PluginLexer.h"

namespace {

/// A lexer that restarts at the line start and styles its range, optionally breaking one rule.
class FaultyLexer : public PluginLexer {
public:
    // Each value but None and RestartsBack breaks the pass in DoLex at one place, and RestartsBack
    // goes back over styles already flushed. The cases below pair each with a part of the expected
    // report.
    enum Fault {
        None,
        PastRangeEnd,
        AfterRangeStart,
        UndefinedStyle,
        BadLevel,
        LevelPastLastLine,
        StopsEarly,
        RestartsBack
    };
    explicit FaultyLexer(Fault fault_) : fault(fault_) {}

    // Runs a correct pass except for the chosen fault, so that a report can be traced to that
    // fault alone.
    void DoLex(LexRequest &request) override {
        const int32_t end = request.RangeEnd();
        IDocument *document = request.accessor.document;
        switch (fault) {
            case PastRangeEnd:
                document->StartStyling(request.rangeStart, 31);
                // Writes one style more than the range holds, straight to the document. The early
                // return keeps the later steps from adding anything to this fault.
                document->SetStyleFor(end - request.rangeStart + 1, 0);
                return;
            case AfterRangeStart:
                // Skips the first character of the range, which this call then leaves unstyled.
                request.RestartAt(request.rangeStart + 1);
                break;
            case RestartsBack:
                // Styling again what the pass has styled: going on further on is allowed.
                request.RestartAt(request.rangeStart);
                request.ColourTo(request.rangeStart + 1, 1);
                // The styles have to reach the document before the second restart, or there would
                // be nothing already styled to go back over.
                request.accessor.FlushStyles();
                request.RestartAt(request.rangeStart);
                break;
            default:
                request.RestartAt(request.rangeStart);
                break;
        }
        // Style 8 lies outside the mask 0x3 of the test's rules, which allows styles 0 and 1.
        const int style = fault == UndefinedStyle ? 8 : 1;
        // ColourTo includes the position it is given, so end - 1 finishes the range and end - 2
        // leaves its last character unstyled.
        request.ColourTo(fault == StopsEarly ? end - 2 : end - 1, style);
        // One below 0x400, the lowest level that IsValidFoldLevel accepts.
        if (fault == BadLevel)
            document->SetLevel(0, 0x3ff);
        if (fault == LevelPastLastLine)
            document->SetLevel(document->LineFromPosition(end) + 1, 0x400);
    }

    Fault fault;
};

// The rules hold a plain function without arguments, so the lexer to hand out travels through this
// variable. It must be set before create() is called.
ILexer *faultyLexer = nullptr;
ILexer *HandOut() {
    return faultyLexer;
}

struct FaultCase {
    FaultyLexer::Fault fault;
    const char *expected;  // part of the report; null when the pass is sound
};

class PassInvariantsTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PassInvariantsTest, ReportsTheFault) {
    faultyLexer = new FaultyLexer(GetParam().fault);
    // Styles 0 and 1 are this lexer's; a session shows the middle of a two-line text.
    const LexerRules rules{"Faulty", HandOut, 0x3};
    EditorSession session(rules.create(), "abc\ndef\nghi");
    // Built before the window is shown, so that it is in place for the lexing it has to judge.
    PassInvariants invariants(rules, session);
    session.ShowWindow(4, 4);
    if (!GetParam().expected) {
        EXPECT_TRUE(invariants.Holds()) << invariants.Report();
    } else {
        // Stops here if the fault went unnoticed, since there would be no report to search.
        ASSERT_FALSE(invariants.Holds());
        EXPECT_NE(invariants.Report().find(GetParam().expected), std::string::npos) << invariants.Report();
    }
    EXPECT_EQ(invariants.calls, 2);
}

INSTANTIATE_TEST_SUITE_P(Faults, PassInvariantsTest,
                         ::testing::Values(FaultCase{FaultyLexer::None, nullptr},
                                           FaultCase{FaultyLexer::PastRangeEnd, "past the end of the range"},
                                           FaultCase{FaultyLexer::AfterRangeStart, "after the range start"},
                                           FaultCase{FaultyLexer::UndefinedStyle, "does not define"},
                                           FaultCase{FaultyLexer::BadLevel, "invalid fold level"},
                                           FaultCase{FaultyLexer::LevelPastLastLine, "does not exist"},
                                           FaultCase{FaultyLexer::StopsEarly, "ended before the end"},
                                           FaultCase{FaultyLexer::RestartsBack, "started again before"}));

// A valid level is 0x400 plus a depth of 0 to 15, with 0x1000 and 0x2000 as optional flags: 0x3403
// is both flags, the base and depth 3. 0x410 fails because depth 16 no longer fits, and 0x23ff
// because the base is missing.
TEST(FoldLevelTest, AcceptsOnlyBaseDepthAndTheTwoFlags) {
    for (int32_t level : {0x400, 0x40f, 0x1400, 0x2400, 0x3403, 0x240f, 0x340f})
        EXPECT_TRUE(IsValidFoldLevel(level)) << std::hex << level;
    for (int32_t level : {0, 0x3ff, 0x410, 0xfff, 0x2fff, 0x4400, 0x8400, 0x2000, 0x23ff, -1})
        EXPECT_FALSE(IsValidFoldLevel(level)) << std::hex << level;
}

TEST(FoldLevelTest, LevelsWrittenWhileFoldIsOffAreReported) {
    MemoryDocument document("a\nb");
    // The log is turned on before SetLevel, so that the write is recorded for the check.
    document.EnableLog(true);
    document.SetLevel(0, 0x400);
    // The same log is judged twice, and only the fold argument decides whether the write is
    // reported.
    EXPECT_NE(CheckLexCall(mibRules, document, 0, 3, false, false), "");
    EXPECT_EQ(CheckLexCall(mibRules, document, 0, 3, true, false), "");
}

TEST(FoldLevelTest, AMakeLevelDeeperThanTwoBitsIsReported) {
    MemoryDocument document("a\nb");
    document.EnableLog(true);
    // Depth 3 is the most that two bits hold. The later 0x404 has depth 4, which the make rules
    // report and the MIB rules accept.
    document.SetLevel(0, 0x2403);
    EXPECT_EQ(CheckLexCall(makeRules, document, 0, 3, true, false), "");
    document.SetLevel(1, 0x404);
    EXPECT_NE(CheckLexCall(makeRules, document, 0, 3, true, false), "");
    EXPECT_EQ(CheckLexCall(mibRules, document, 0, 3, true, false), "");
}

TEST(ApplyOptionsTest, FollowsFoldAsTheLexerSeesTheName) {
    ILexer *lexer = makeRules.create();
    // The lexer reads a name up to its first zero byte.
    EXPECT_FALSE(ApplyOptions(lexer, {{std::string("fold\0junk", 9), "0"}}));
    // Starts from fold off, so the true result comes from the value: any number but zero, such as
    // 7, turns fold on.
    EXPECT_TRUE(ApplyOptions(lexer, {{"fold", "7"}}, false));
    EXPECT_TRUE(ApplyOptions(lexer, {{"no.such.option", "0"}}));
    lexer->Release();
}

// Covers the gaps as well as the ends: make leaves out 7 to 9 and everything above 22, MIB leaves
// out 8 and everything above 16.
TEST(LexerRulesTest, StylesEachLexerDefines) {
    for (int style = 0; style < 32; style++) {
        EXPECT_EQ(makeRules.Defines(style), style <= 6 || (style >= 10 && style <= 22)) << style;
        EXPECT_EQ(mibRules.Defines(style), style <= 7 || (style >= 9 && style <= 16)) << style;
    }
}

}  // namespace
