// Random editing sessions over the real-world corpus, from fixed seeds: every call keeps
// the pass invariants and the edited file styles as a fresh lex of its final text.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "SessionScript.h"
#include "corpus_files.h"

namespace {

using corpustest::CorpusFiles;
using corpustest::ReadFile;

/// Steps that edit where the user types and show the window around the caret, with now
/// and then a jump, a page-through or a direct call with an odd range.
std::vector<ScriptStep> TypingSteps(std::mt19937 &random, size_t length) {
    const std::vector<std::string> &fragments = ScriptFragments();
    std::vector<ScriptStep> steps{{ScriptStep::Show, 0, 2047, {}, {}}};
    int32_t caret = int32_t(random() % (length + 1));
    for (int i = 0; i < 24; i++) {
        const uint32_t choice = random() % 16;
        if (choice < 8) {
            const std::string &piece = fragments[random() % fragments.size()];
            steps.push_back({ScriptStep::Insert, caret, 0, {}, piece});
            caret += int32_t(piece.size());
        } else if (choice < 11) {
            steps.push_back({ScriptStep::Delete, caret, int32_t(random() % 8), {}, {}});
        } else if (choice < 13) {
            caret = int32_t(random() % (length + 1));
        } else if (choice == 13) {
            steps.push_back({ScriptStep::PageThrough, 0, int32_t(500 + random() % 500), {}, {}});
        } else if (choice == 14) {
            steps.push_back(
                {ScriptStep::RawCall, int32_t(random() % 0xff00), int32_t(random() % 0x8000), {}, {}});
        } else {
            steps.push_back({ScriptStep::StyleAll, 0, 0, {}, {}});
        }
        steps.push_back({ScriptStep::Show, caret > 1000 ? caret - 1000 : 0, 2047, {}, {}});
    }
    return steps;
}

/// A few of the lexer's own options set to arbitrary or integer-like values.
OptionList RandomOptions(std::mt19937 &random, const LexerRules &rules) {
    std::string header(1, char(1 + random() % 4));
    for (int i = 0; i < 64; i++)
        header += char(random() % 224);  // selectors below 224 name the lexer's own options
    ILexer *lexer = rules.create();
    const OptionList options =
        DecodeScript(reinterpret_cast<const uint8_t *>(header.data()), header.size(), lexer->PropertyNames())
            .options;
    lexer->Release();
    return options;
}

class CorpusSessionTest : public ::testing::TestWithParam<LexerRules> {};

TEST_P(CorpusSessionTest, TypingSessionsKeepTheInvariants) {
    const std::vector<std::string> files = CorpusFiles(LowerCaseName(GetParam()));
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << TINTWORKS_CORPUS_DIR;
    uint32_t seed = 1;
    for (const std::string &path : files) {
        const std::string text = ReadFile(path);
        for (int session = 0; session < 6; session++, seed++) {
            std::mt19937 random(seed);
            SessionScript script;
            script.text = text;
            // Positions wrap at the document length as it is when each step runs.
            script.steps = TypingSteps(random, text.size() % 0x10000);
            // The defaults, four sets of arbitrary settings, and fold off.
            if (session >= 1 && session <= 4)
                script.options = RandomOptions(random, GetParam());
            if (session == 5)
                script.options = {{"fold", "0"}};
            ASSERT_EQ(PlayScript(GetParam(), script), "") << path << ", seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSessionTest, ::testing::ValuesIn(EveryLexerRules()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
