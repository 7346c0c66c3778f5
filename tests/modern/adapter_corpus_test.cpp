// The lexers served through the fifth interface style every corpus file exactly as the
// version-0 objects do, call for call, whole and windowed, after edits and with folding off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "EditorSession5.h"
#include "Lexer5Catalogue.h"
#include "PassInvariants.h"

namespace {

namespace fs = std::filesystem;

// The ways to drive a session. Perform has one case for each, and each needs a row in scenarios to
// be run.
enum class Drive { Whole, Pages1000, Pages4096, EditMiddle, FoldOff };

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct Scenario {
    const char *name;
    Drive drive;
};

const Scenario scenarios[] = {
    {"Whole", Drive::Whole},           {"Pages1000", Drive::Pages1000}, {"Pages4096", Drive::Pages4096},
    {"EditMiddle", Drive::EditMiddle}, {"FoldOff", Drive::FoldOff},
};

// GoogleTest finds this overload through the argument's namespace and prints the name where it
// would otherwise dump the struct's raw bytes.
void PrintTo(const Scenario &scenario, std::ostream *out) {
    *out << scenario.name;
}

// The same editor actions on either kind of session.
template <class Session>
void Perform(Session &session, Drive drive) {
    // Taken once, before any edit, so later positions count from the original text. With 9000
    // bytes the insertion is at 4500 and the deletion at 3000, in both sessions alike.
    const int32_t length = session.Document().Length();
    switch (drive) {
        case Drive::Whole:
            session.StyleAll();
            break;
        case Drive::Pages1000:
            session.PageThrough(1000);
            break;
        case Drive::Pages4096:
            session.PageThrough(4096);
            break;
        case Drive::EditMiddle:
            session.StyleAll();
            // The inserted text opens a parenthesis, a brace and a quote and closes none of them,
            // so its effect can reach well past the edit.
            session.Insert(length / 2, "x = $(y\n\t{ ::= \"");
            session.ShowWindow(length / 2, 3000);
            // This removes bytes at a third of the text, ahead of the insertion in all but tiny
            // files, so text that was already styled moves before the last full pass.
            session.Delete(length / 3, 7);
            session.StyleAll();
            break;
        case Drive::FoldOff:
            // Set before the first styling call, so no page is handled with the option's earlier
            // value.
            session.Lexer()->PropertySet("fold", "0");
            session.PageThrough(2000);
            break;
    }
}

// Binary mode keeps line ends and other bytes as they are on disk. A file that can't be opened
// gives an empty string.
std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AdapterCorpus : public ::testing::TestWithParam<std::tuple<LexerRules, Scenario>> {};

// Runs one scenario over all files of one lexer's folder, giving each file a fresh pair of
// sessions so that no state passes from file to file.
TEST_P(AdapterCorpus, SameStylesLevelsAndCallsAsVersion0) {
    const LexerRules &lexer = std::get<0>(GetParam());
    const Scenario &scenario = std::get<1>(GetParam());
    const fs::path folder = fs::path(TINTWORKS_CORPUS_DIR) / LowerCaseName(lexer);
    // A lexer without a corpus folder is skipped, but a folder without files fails the test
    // further down.
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no corpus at " << folder;
    std::vector<fs::path> files;
    // Subfolders are not searched. The order of the entries is unspecified, which does no harm as
    // each file is tested on its own.
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty());
    for (const fs::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = ReadFile(file);
        EditorSession session0(lexer.create(), text);
        EditorSession5 session5(CreateLexer5ByName(lexer.name), text);
        ASSERT_NE(session5.Lexer(), nullptr);
        // Both logs are switched on before the first action, because they are compared entry for
        // entry at the end.
        session0.Document().EnableLog(true);
        session5.Document().EnableLog(true);
        Perform(session0, scenario.drive);
        Perform(session5, scenario.drive);
        const MemoryDocument &document0 = session0.Document();
        const MemoryDocument &document5 = session5.Document();
        // These compare with == inside EXPECT_TRUE, so a failure reports the file and the
        // expression without printing whole buffers.
        EXPECT_TRUE(document0.Styles() == document5.Styles());
        EXPECT_TRUE(document0.Levels() == document5.Levels());
        EXPECT_TRUE(document0.log == document5.log);
        EXPECT_EQ(document5.outOfRangeWrites, 0);
        // Measured against the version-0 run and not against zero: the adapter must add no such
        // call and drop none.
        EXPECT_EQ(document5.unexpectedCalls, document0.unexpectedCalls);
        EXPECT_EQ(session5.Document5().widePositionCalls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, AdapterCorpus,
                         ::testing::Combine(::testing::ValuesIn(EveryLexerRules()),
                                            ::testing::ValuesIn(scenarios)),
                         [](const ::testing::TestParamInfo<AdapterCorpus::ParamType> &info) {
                             // Joins both names, as in Make_Whole, so that every pairing of lexer
                             // and scenario can be picked by a test filter.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
