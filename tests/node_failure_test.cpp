// Every node creation of a pass fails in turn: the pass ends quietly, what it styled is
// exactly what the whole pass styles up to that point, and the lexer stays usable.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "NodeProbeSeam.h"
#include "PassInvariants.h"
#include "PluginLexer.h"

namespace {

// The path is relative to the source directory. A file that cannot be opened reads as an empty
// text, which SetUp turns into a failure.
std::string ReadSample(const std::string &path) {
    std::ifstream file(std::string(TINTWORKS_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The span [first, second) that the logged Lex call styled.
std::pair<int64_t, int64_t> StyledSpan(const MemoryDocument &document) {
    // StartStyling logs a position in first, the two styling calls log a length there. A start at
    // 120 followed by lengths 30 and 12 gives [120, 162). With no StartStyling and no styling call
    // the span is [-1, -1), which holds no position.
    int64_t start = -1, end = -1;
    for (const DocumentCall &call : document.log) {
        if (call.kind == DocumentCall::StartStyling)
            start = end = call.first;
        else if (call.kind == DocumentCall::SetStyles || call.kind == DocumentCall::SetStyleFor)
            end += call.first;
    }
    return {start, end};
}

struct Sample {
    const LexerRules *rules;
    const char *path;
};

// The parameter pairs a sample with whether folding is on. Both matter, because the checks compare
// fold levels only as that flag tells them to.
class NodeFailureTest : public ::testing::TestWithParam<std::tuple<Sample, bool>> {
protected:
    void SetUp() override {
        text = ReadSample(std::get<0>(GetParam()).path);
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
        // text that is not empty.
        ASSERT_FALSE(text.empty());
        options = {{"fold", std::get<1>(GetParam()) ? "1" : "0"}};
    }

    /// A session with the options set and everything styled.
    std::unique_ptr<EditorSession> StyledSession() {
        auto session = std::make_unique<EditorSession>(Rules().create(), text);
        ApplyOptions(session->Lexer(), options);
        session->StyleAll();
        return session;
    }

    /// Runs the pass that styles everything stale with the N-th node creation failing,
    /// and checks it against the pass that made every node.
    void FailEachCreation(const std::function<void(EditorSession &)> &prepare) {
        auto whole = StyledSession();
        prepare(*whole);
        // Read between prepare and StyleAll: this is where the stale part begins, and StyleAll
        // moves it to the end.
        const int32_t stale = whole->StyledUpTo();
        PluginLexer *wholeLexer = static_cast<PluginLexer *>(whole->Lexer());
        whole->StyleAll();
        // The pass just made tells how many nodes it created, which bounds the loop below. If it
        // made none, the loop would test nothing, hence the ASSERT that follows.
        const int32_t creations = NodeProbeSeam::Of(*wholeLexer).lastPassCount;
        // A reference into whole, which therefore has to outlive the loop. It holds the styles of
        // the pass in which no creation failed.
        const std::vector<char> &reference = whole->Document().Styles();
        ASSERT_GT(creations, 0);

        // Counted from 1, because failAt 0 means that no creation fails. Every round takes a new
        // session, so one failure cannot influence the next.
        for (int32_t failAt = 1; failAt <= creations; failAt++) {
            auto session = StyledSession();
            prepare(*session);
            MemoryDocument &document = session->Document();
            // A copy and not a reference, since Lex changes the document's styles and the old ones
            // are needed for the positions it did not reach.
            const std::vector<char> before = document.Styles();
            PluginLexer *lexer = static_cast<PluginLexer *>(session->Lexer());
            // Set only after the session was styled and prepared, so that the failure falls into
            // the Lex call below and not into the setup.
            NodeProbeSeam::Of(*lexer).failAt = failAt;
            document.EnableLog(true);
            // The log must hold this one Lex call alone, because StyledSpan and CheckLexCall read
            // the calls from it.
            document.ClearLog();
            // Lexing starts at a line start: when the stale part begins in the middle of a line,
            // the request goes back to the beginning of that line.
            const int32_t start = document.LineStart(document.LineFromPosition(stale));
            lexer->Lex(unsigned(start), document.Length() - start, 0, &document);
            ASSERT_EQ(CheckLexCall(Rules(), document, start, document.Length() - start,
                                   std::get<1>(GetParam()), false),
                      "")
                << "failing creation " << failAt;
            const auto [first, end] = StyledSpan(document);
            for (int64_t position = 0; position < document.Length(); position++) {
                const bool styled = position >= first && position < end;
                // Inside the styled span the bytes must equal those of the undisturbed pass;
                // outside it they must still be what they were before the call. A pass that gives
                // up may stop early but may not leave wrong styles behind.
                const char want = styled ? reference[size_t(position)] : before[size_t(position)];
                ASSERT_EQ(int(document.Styles()[size_t(position)]), int(want))
                    << "failing creation " << failAt << " of " << creations << ", position " << position
                    << (styled ? " (styled before the failure)" : " (not styled by the pass)");
            }
            // The next request, with memory back, finishes the job.
            NodeProbeSeam::Of(*lexer).failAt = 0;
            document.EnableLog(false);
            session->StyleAll();
            // Besides the styles this takes the fold levels of the undisturbed pass, so levels
            // left over from the failed one would show.
            ASSERT_EQ(CompareStyling(document, Styling{reference, whole->Document().Levels()},
                                     std::get<1>(GetParam()), Rules().writesEmptyLastLine),
                      "")
                << "after failing creation " << failAt;
        }
    }

    const LexerRules &Rules() const { return *std::get<0>(GetParam()).rules; }

    std::string text;
    OptionList options;
};

// Invalidating from 0 makes the whole document stale, so every creation of a full pass gets its
// turn to fail.
TEST_P(NodeFailureTest, WholeDocument) {
    FailEachCreation([](EditorSession &session) { session.Invalidate(0); });
}

// The same insertion is made in the reference session and in each failing one, so their texts
// agree byte for byte. Here the pass resumes behind styles that are still good.
TEST_P(NodeFailureTest, AfterAnEditInTheMiddle) {
    FailEachCreation([](EditorSession &session) {
        const int32_t middle = session.Document().Length() / 2;
        session.Insert(middle, "x");
    });
}

const Sample samples[] = {
    {&makeRules, "fuzz/samples/rules.mk"},        {&makeRules, "fuzz/samples/nmake.mk"},
    {&makeRules, "fuzz/samples/unterminated.mk"}, {&makeRules, "examples/Makefile"},
    {&mibRules, "fuzz/samples/module.mib"},       {&mibRules, "fuzz/samples/macro.mib"},
    {&mibRules, "fuzz/samples/unterminated.mib"}, {&mibRules, "examples/TINTWORKS-EXAMPLE-MIB.mib"},
};

// Eight samples, each with and without folding, make 16 instances of both tests.
INSTANTIATE_TEST_SUITE_P(Samples, NodeFailureTest,
                         ::testing::Combine(::testing::ValuesIn(samples), ::testing::Bool()),
                         [](const auto &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: "fuzz/samples/rules.mk" with folding becomes
                             // "fuzz_samples_rules_mk_fold". The suffix keeps the two instances of
                             // a sample apart.
                             std::string name = std::get<0>(info.param).path;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + (std::get<1>(info.param) ? "_fold" : "_nofold");
                         });

}  // namespace
