// Each heap allocation of the lexers fails in turn, once or for good: making a lexer,
// its names text, its option strings and word lists, and its passes with their node
// chunks and restart table. Nothing may crash, throw to the caller or leak, and once
// memory is back the lexer must work.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "AllocationCountdown.h"
#include "Lexer5Catalogue.h"
#include "PassInvariants.h"
#include "mib/MibLexer.h"

namespace {

using AllocationCountdown::Count;
using AllocationCountdown::FailAt;
using AllocationCountdown::LiveBlocks;
using AllocationCountdown::StartTracking;

std::string ReadSample(const char *path) {
    std::ifstream file(std::string(TINTWORKS_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Case {
    const LexerRules *rules;
    const char *sample;
    int repeat;  // copies of the sample in the document: the Mib one outgrows 128 restart points
};

class AllocationFailureTest : public ::testing::TestWithParam<std::tuple<Case, bool>> {
protected:
    void SetUp() override {
        const std::string sample = ReadSample(std::get<0>(GetParam()).sample);
        ASSERT_FALSE(sample.empty());
        for (int i = 0; i < std::get<0>(GetParam()).repeat; i++)
            text += sample;
        reference = StyleFresh(Rules(), {}, text);
    }

    const LexerRules &Rules() const { return *std::get<0>(GetParam()).rules; }
    bool Persistent() const { return std::get<1>(GetParam()); }

    /// Styles the text with the lexer in one call and checks the call; `matchesReference`
    /// also demands the styles and levels of a lexer that never ran short.
    void ExpectUsable(ILexer *lexer, bool matchesReference, const char *what, int64_t failAt) {
        MemoryDocument document(text);
        document.EnableLog(true);
        lexer->Lex(0, document.Length(), 0, &document);
        EXPECT_EQ(CheckLexCall(Rules(), document, 0, document.Length(), true, true), "")
            << what << ", failing allocation " << failAt;
        if (matchesReference) {
            EXPECT_EQ(CompareStyling(document, reference, true, Rules().writesEmptyLastLine), "")
                << what << ", failing allocation " << failAt;
        }
    }

    std::string text;
    Styling reference;
};

TEST_P(AllocationFailureTest, MakingTheLexer) {
    const int64_t allocations = Count([&] { Rules().create()->Release(); });
    ASSERT_GT(allocations, 0);
    for (int64_t failAt = 1; failAt <= allocations; failAt++) {
        StartTracking();
        ILexer *lexer = nullptr;
        bool threw = false;
        FailAt(failAt, Persistent(), [&] {
            try {
                lexer = Rules().create();
            } catch (...) {
                threw = true;
            }
        });
        ASSERT_FALSE(threw) << "an exception left the factory, failing allocation " << failAt;
        if (lexer) {
            ASSERT_NE(lexer->PropertyNames(), nullptr);
            // Without its restart array the Mib lexer styles every pass from the start,
            // with the same result.
            const bool noRestartTable =
                &Rules() == &mibRules && !static_cast<mib::MibLexer *>(lexer)->restarts.restartPoints;
            ExpectUsable(lexer, noRestartTable, "a lexer made short of memory", failAt);
            lexer->Release();
        }
        EXPECT_EQ(LiveBlocks(), 0) << "leaked, failing allocation " << failAt;
    }
}

TEST_P(AllocationFailureTest, TheNamesText) {
    ILexer *model = Rules().create();
    const std::string names = model->PropertyNames();
    model->Release();
    ILexer *counted = Rules().create();
    const int64_t allocations = Count([&] { counted->PropertyNames(); });
    counted->Release();
    ASSERT_GT(allocations, 0);
    for (int64_t failAt = 1; failAt <= allocations; failAt++) {
        StartTracking();
        ILexer *lexer = Rules().create();
        const char *text = nullptr;
        FailAt(failAt, Persistent(), [&] { text = lexer->PropertyNames(); });
        if (text) {
            EXPECT_EQ(names, text);
        }
        // Nothing is cached after a failure: the next call builds the text.
        const char *later = lexer->PropertyNames();
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(names, later);
        EXPECT_EQ(lexer->PropertyNames(), later);
        lexer->Release();
        EXPECT_EQ(LiveBlocks(), 0) << "leaked, failing allocation " << failAt;
    }
}

TEST_P(AllocationFailureTest, StringOptions) {
    // Values longer than any default, so that storing them needs memory, with words
    // that the lexers know.
    std::string longValue, longOther;
    for (int i = 0; i < 20; i++) {
        longValue += "OBJECT-TYPE shell filter ifeq endif include ^pre word" + std::to_string(i) + " ";
        longOther += "OBJECT shell ifdef if endif other" + std::to_string(i) + " ";
    }
    const char *value = longValue.c_str();
    const char *other = longOther.c_str();
    ILexer *names = Rules().create();
    std::vector<std::string> stringOptions;
    std::istringstream list(names->PropertyNames());
    for (std::string name; std::getline(list, name);)
        if (names->PropertyType(name.c_str()) == PropertyString)
            stringOptions.push_back(name);
    names->Release();
    ASSERT_FALSE(stringOptions.empty());

    for (const std::string &name : stringOptions) {
        const Styling withOther = StyleFresh(Rules(), {{name, other}}, text);
        ILexer *counted = Rules().create();
        const int64_t allocations = Count([&] { counted->PropertySet(name.c_str(), value); });
        counted->Release();
        ASSERT_GT(allocations, 0) << name;
        for (int64_t failAt = 1; failAt <= allocations; failAt++) {
            StartTracking();
            ILexer *lexer = Rules().create();
            int result = -1;
            FailAt(failAt, Persistent(), [&] { result = lexer->PropertySet(name.c_str(), value); });
            EXPECT_EQ(result, 0) << name << ", failing allocation " << failAt;
            ExpectUsable(lexer, false, name.c_str(), failAt);
            // With memory back, the next change of the option takes full effect.
            EXPECT_EQ(lexer->PropertySet(name.c_str(), other), 0);
            {
                MemoryDocument document(text);
                lexer->Lex(0, document.Length(), 0, &document);
                EXPECT_EQ(CompareStyling(document, withOther, true, Rules().writesEmptyLastLine), "")
                    << name << ", failing allocation " << failAt;
            }
            lexer->Release();
            EXPECT_EQ(LiveBlocks(), 0) << name << " leaked, failing allocation " << failAt;
        }
    }
}

TEST_P(AllocationFailureTest, StylingPasses) {
    ILexer *counted = Rules().create();
    MemoryDocument countedDocument(text);
    const int64_t allocations =
        Count([&] { counted->Lex(0, countedDocument.Length(), 0, &countedDocument); });
    counted->Release();
    ASSERT_GT(allocations, 0);
    for (int64_t failAt = 1; failAt <= allocations; failAt++) {
        StartTracking();
        {
            EditorSession session(Rules().create(), text);
            MemoryDocument &document = session.Document();
            document.log.reserve(1 << 16);  // the log must not allocate while memory is short
            document.EnableLog(true);
            ILexer *lexer = session.Lexer();
            FailAt(failAt, Persistent(), [&] {
                lexer->Lex(0, document.Length(), 0, &document);
                lexer->Fold(0, document.Length(), 0, &document);
            });
            ASSERT_EQ(CheckLexCall(Rules(), document, 0, document.Length(), true, false), "")
                << "failing allocation " << failAt;
            for (size_t position = 0; position < text.size(); position++) {
                const char style = document.Styles()[position];
                // Styled as the whole pass styles it, or not styled by this pass at all.
                ASSERT_TRUE(style == reference.styles[position] || style == 0)
                    << "failing allocation " << failAt << ", position " << position;
            }
            // The restart points that the cut-short pass recorded must serve the next one.
            session.Invalidate(0);
            session.PageThrough(4000);
            EXPECT_EQ(CompareStyling(document, reference, true, Rules().writesEmptyLastLine), "")
                << "failing allocation " << failAt;
            document.EnableLog(false);
            document.log = {};
        }
        EXPECT_EQ(LiveBlocks(), 0) << "leaked, failing allocation " << failAt;
    }
}

const Case cases[] = {
    {&makeRules, "examples/Makefile", 40},
    {&mibRules, "examples/TINTWORKS-EXAMPLE-MIB.mib", 40},
};

INSTANTIATE_TEST_SUITE_P(Lexers, AllocationFailureTest,
                         ::testing::Combine(::testing::ValuesIn(cases), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).rules->name) +
                                    (std::get<1>(info.param) ? "_Exhausted" : "_Once");
                         });

// The adapters of the fifth interface: making one, and reading an option's value back,
// which builds a text.
TEST(AllocationFailure5Test, MakingAnAdapterAndReadingOptions) {
    for (Lexer5FactoryFunction factory : lexer5Factories) {
        for (const bool persistent : {false, true}) {
            const int64_t allocations = Count([&] {
                ILexer5 *lexer = factory();
                lexer->PropertyGet("fold");
                lexer->Release();
            });
            ASSERT_GT(allocations, 0);
            for (int64_t failAt = 1; failAt <= allocations; failAt++) {
                StartTracking();
                bool faulty = false;
                FailAt(failAt, persistent, [&] {
                    try {
                        if (ILexer5 *lexer = factory()) {
                            const char *value = lexer->PropertyGet("fold");
                            if (value && std::strcmp(value, "1") != 0)
                                faulty = true;  // a value, when there is one, must be right
                            lexer->Release();
                        }
                    } catch (...) {
                        faulty = true;  // an exception must not reach the host
                    }
                });
                EXPECT_FALSE(faulty) << "failing allocation " << failAt;
                EXPECT_EQ(LiveBlocks(), 0) << "leaked, failing allocation " << failAt;
            }
        }
    }
}

}  // namespace
