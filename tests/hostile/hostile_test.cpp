// Hostile and huge documents through the editor emulation and the pass invariants, each
// on a thread with the editor's 1 MB stack.
#include <gtest/gtest.h>

#include "HostileInputs.h"
#include "SessionScript.h"
#include "StackThread.h"

namespace {

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, EveryPassEndsInBoundsOnTheEditorStack) {
    const HostileCase &hostile = GetParam();
    std::string faults;
    bool finished = false;
    const bool started = RunOnStack(editorStackBytes, [&] {
        EditorSession session(hostile.rules->create(), hostile.make());
        PassInvariants invariants(*hostile.rules, session);
        // The editor shows the top, then styles the rest, then an edit in the middle and
        // one at the end are restyled.
        session.ShowWindow(0, 64 * 1024);
        session.StyleAll();
        const int32_t middle = session.Document().Length() / 2;
        session.Insert(middle, "\n");
        session.ShowWindow(middle, 64 * 1024);
        session.StyleAll();
        session.Delete(session.Document().Length() - 1, 1);
        session.Invalidate(session.Document().LineStart(session.Document().LineCount() - 2));
        session.StyleAll();
        faults = invariants.Report();
        if (faults.empty()) {
            const Styling fresh = StyleFresh(*hostile.rules, {}, session.Document().Text());
            faults = CompareStyling(session.Document(), fresh, true, hostile.rules->writesEmptyLastLine);
        }
        finished = true;
    });
    ASSERT_TRUE(started) << "no thread with a 1 MB stack";
    EXPECT_TRUE(finished);
    EXPECT_EQ(faults, "");
}

// A lexer added to the list gets the cases made of its samples and the open constructs of
// its language only once they are written down here.
TEST(HostileFixtures, EveryLexerHasSamplesAndOpenConstructs) {
    for (const LexerRules &rules : EveryLexerRules()) {
        ASSERT_FALSE(SampleFiles(rules).empty()) << rules.name << " has no sample files in HostileInputs";
        EXPECT_EQ(std::string(SampleFiles(rules)[0]).rfind("examples/", 0), 0u) << rules.name;
        for (const char *path : SampleFiles(rules))
            EXPECT_FALSE(ReadRepositoryFile(path).empty()) << path;
        EXPECT_FALSE(OpenConstructEndings(rules).empty()) << rules.name << " has no open constructs";
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileInputTest, ::testing::ValuesIn(HostileCases()),
                         [](const auto &info) { return info.param.name; });

struct Ending {
    const LexerRules *rules;
    size_t index;
};

class OpenConstructTest : public ::testing::TestWithParam<Ending> {};

// A file that ends inside a construct, typed a byte at a time at the end of a sample
// with the window following the caret, and the same file styled from scratch.
TEST_P(OpenConstructTest, TypedAtTheEndOfAFile) {
    const LexerRules &rules = *GetParam().rules;
    const std::string ending = OpenConstructEndings(rules)[GetParam().index];
    SessionScript script;
    ASSERT_FALSE(SampleFiles(rules).empty());
    script.text = ReadRepositoryFile(SampleFiles(rules)[0]);
    script.steps.push_back({ScriptStep::Show, 0, 2047, {}, {}});
    for (size_t i = 0; i < ending.size(); i++) {
        const int32_t end = int32_t(script.text.size() + i);
        script.steps.push_back({ScriptStep::Insert, end, 0, {}, ending.substr(i, 1)});
        script.steps.push_back({ScriptStep::Show, end > 1000 ? end - 1000 : 0, 2047, {}, {}});
    }
    std::string fault;
    ASSERT_TRUE(RunOnStack(editorStackBytes, [&] {
        fault = PlayScript(rules, script);
        if (fault.empty()) {
            SessionScript alone;
            alone.text = ending;
            alone.steps.push_back({ScriptStep::StyleAll, 0, 0, {}, {}});
            fault = PlayScript(rules, alone);
        }
    }));
    EXPECT_EQ(fault, "");
}

std::vector<Ending> AllEndings() {
    std::vector<Ending> endings;
    for (const LexerRules &rules : EveryLexerRules())
        for (size_t i = 0; i < OpenConstructEndings(rules).size(); i++)
            endings.push_back({&rules, i});
    return endings;
}

INSTANTIATE_TEST_SUITE_P(Endings, OpenConstructTest, ::testing::ValuesIn(AllEndings()), [](const auto &info) {
    return std::string(info.param.rules->name) + "_" + std::to_string(info.param.index);
});

}  // namespace
