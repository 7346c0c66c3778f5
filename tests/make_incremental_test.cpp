// Where the Make lexer restarts, and that styling piece by piece equals styling whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "LexRequest.h"
#include "MemoryDocument.h"
#include "corpus_files.h"
#include "make/MakeLexer.h"
#include "make/MakePass.h"
#include "make_test_support.h"

using namespace make;

namespace {

using corpustest::CorpusFiles;
using corpustest::ReadFile;

// Both numbers are byte offsets into the text: `end` is where the search begins, `restart` the
// start of the logical line it must find. In "a\nbc\n" offset 3 is the 'c', and its line starts at
// 2.
struct RestartCase {
    const char *name;
    const char *text;
    int32_t end;
    int32_t restart;
};

class MakeRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(MakeRestart, FindsTheLogicalLineStart) {
    const RestartCase &c = GetParam();
    MemoryDocument document(c.text);
    MakeLexer *lexer = maketest::NewLexer();
    {
        // The inner block ends the request before the lexer it was given is released.
        LexRequest request(&document, lexer, 0, document.Length());
        EXPECT_EQ(FindRestartLine(request, c.end), c.restart);
    }
    lexer->Release();
}

// CR LF counts as one line end, so offset 2 in "a\r\nb", between the two bytes, still belongs to
// the first line. Empty lines do not hide a continuation before them: in
// EmptyLinesAfterContinuation the search goes from behind the 'c' back to the 'b' at 2. A blank
// between backslash and line end breaks the continuation, so there the 'c' starts its own line at
// 7.
const RestartCase restartCases[] = {
    {"Start", "a\nb\n", 0, 0},
    {"InsideFirstLine", "abc\n", 2, 0},
    {"InsideSecondLine", "a\nbc\n", 3, 2},
    {"AtALineStart", "a\nb\n", 2, 2},
    {"CrLf", "a\r\nbc", 4, 3},
    {"BetweenCrAndLf", "a\r\nb", 2, 0},
    {"JustAfterCr", "ab\rc", 3, 3},
    {"Cr", "a\rbc", 3, 2},
    {"ContinuedLine", "a\nb \\\nc \\\nd\n", 10, 2},
    {"ContinuedWithCrLf", "a\nb \\\r\nc", 8, 2},
    {"AfterContinuation", "a\nb \\\nc", 6, 2},
    {"EmptyLinesAfterContinuation", "a\nb \\\n\n\nc", 9, 2},
    {"BlankBeforeLineEndIsNoContinuation", "a\nb \\ \nc", 8, 7},
    {"LeadingLineEndOfDocument", "\nab", 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Make, MakeRestart, ::testing::ValuesIn(restartCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MakeRestart, ReadsBackWindowByWindow) {
    // A logical line longer than one search window still restarts at its start.
    std::string text = "x\nA = ";
    // 300 pieces of 7 bytes make a logical line of more than 2100 bytes.
    for (int i = 0; i < 300; i++)
        text += "word \\\n";
    text += "end\n";
    MemoryDocument document(text);
    MakeLexer *lexer = maketest::NewLexer();
    {
        LexRequest request(&document, lexer, 0, document.Length());
        // Two before the end is the 'd' of "end"; the expected 2 is the 'A' that follows "x\n".
        EXPECT_EQ(FindRestartLine(request, int32_t(text.size()) - 2), 2);
    }
    lexer->Release();
}

/// The position of the pass's StartStyling call for a Lex of the range from `start`.
int32_t RestartOfLex(const std::string &text, int32_t start, bool fold) {
    MemoryDocument document(text);
    MakeLexer *lexer = maketest::NewLexer({{"fold", fold ? "1" : "0"}});
    // The log is switched on before the Lex call, so the first StartStyling found in it is the one
    // of this pass.
    document.EnableLog(true);
    lexer->Lex(unsigned(start), document.Length() - start, 0, &document);
    lexer->Release();
    for (const DocumentCall &call : document.log) {
        if (call.kind == DocumentCall::StartStyling)
            return call.first;
    }
    // No valid offset is negative, so a pass that never started styling cannot be mistaken for a
    // restart at 0.
    return -1;
}

TEST(MakePass, RestartsOneLogicalLineEarlierWhenFolding) {
    const std::string text = "a: b\nA = 1 \\\n  2\n\tcc\n";
    // The first line has 5 bytes, so the assignment starts at 5; it takes 8 bytes and then 4 more,
    // which puts the tab at 17.
    const int32_t second = 5, recipe = int32_t(text.find('\t'));
    EXPECT_EQ(RestartOfLex(text, recipe, false), recipe);
    // One logical line back means the whole continued assignment, so the restart is 5 and not 13,
    // where its second physical line begins.
    EXPECT_EQ(RestartOfLex(text, recipe, true), second);
    // Inside the continued line: its first physical line, or the line before it.
    EXPECT_EQ(RestartOfLex(text, recipe - 2, false), second);
    // recipe - 2 is 15, the '2' of the continued line. Its logical line starts at 5, and folding
    // goes back one more, to 0.
    EXPECT_EQ(RestartOfLex(text, recipe - 2, true), 0);
    EXPECT_EQ(RestartOfLex(text, 0, true), 0);
}

// The range covers "A = $", but the text that shows the reference is never closed comes after it,
// so the pass must read beyond the range without styling there.
TEST(MakePass, RangeEndingMidLineLexesTheWholeLine) {
    MemoryDocument document("A = $(B\nC = 1\n");
    MakeLexer *lexer = maketest::NewLexer();
    lexer->Lex(0, 5, 0, &document);
    lexer->Release();
    // Styles stop at the range end, but the reference is judged on its whole line.
    EXPECT_EQ(maketest::StyleString(document).substr(0, 5), "f04gi");
    EXPECT_EQ(document.StylingPosition(), 5);
}

// --- Incremental equals whole, over the real-world corpus ---

struct Snapshot {
    std::vector<char> styles;
    std::vector<int32_t> levels;
};

// The reference result: a new document and a new lexer, so nothing from earlier passes or edits
// can affect it.
Snapshot LexWhole(const std::string &text) {
    MemoryDocument document(text);
    MakeLexer *lexer = maketest::NewLexer();
    lexer->Lex(0, document.Length(), 0, &document);
    lexer->Release();
    return Snapshot{document.Styles(), document.Levels()};
}

/// The first differing position or line, for a readable failure.
std::string Difference(const Snapshot &whole, const MemoryDocument &document) {
    // Both sides must come from the same text, because the whole result is indexed by the sizes of
    // the document's. An empty answer means equal, and levels are compared only once all styles
    // agree.
    const std::vector<char> &styles = document.Styles();
    for (size_t i = 0; i < styles.size(); i++) {
        if (styles[i] != whole.styles[i])
            return "style at " + std::to_string(i) + ": " + std::to_string(int(styles[i])) + " instead of " +
                   std::to_string(int(whole.styles[i]));
    }
    const std::vector<int32_t> &levels = document.Levels();
    for (size_t line = 0; line < levels.size(); line++) {
        if (levels[line] != whole.levels[line])
            return "level of line " + std::to_string(line) + ": " + std::to_string(levels[line]) +
                   " instead of " + std::to_string(whole.levels[line]);
    }
    return std::string();
}

// Every single-byte edit of a small text full of edge cases, each restyled in small
// windows after the text was styled once.
TEST(MakeIncremental, EveryEditOfATrickyText) {
    const std::string text =
        "# c \\\n still comment\nA = $\nb: c ; d\n\t$(x \\\n y)\n\t\\\nz\r\n"
        "!IF $(A)\r\nB = 1 \\  \nvpath %.c src\ninclude a b\n\n\t\nx: %.o: %.c\nC := $(if a,\\\n"
        "$(D)) \\\\\nE = \\#x\nF = $(G\n$";
    const char editBytes[] = {'\n', '\r', '\\', '$', '(', ')', '#', ':', '=', '\t', ' ', '!', 'a'};
    // The offset one past the last byte is included, so that text is also inserted at the very
    // end.
    for (int32_t position = 0; position <= int32_t(text.size()); position++) {
        // One variant more than there are bytes: the last one deletes instead of inserting.
        for (int variant = 0; variant <= int(sizeof editBytes); variant++) {
            // Every edit gets a new session, so a failure depends on that one edit alone.
            EditorSession session(make::CreateMakeLexer(), text);
            session.PageThrough(37);
            std::string what;
            if (variant == int(sizeof editBytes)) {
                // At the end of the text there is no byte to delete.
                if (position == int32_t(text.size()))
                    continue;
                what = "delete at " + std::to_string(position);
                session.Delete(position, 1);
            } else {
                what =
                    "insert " + std::to_string(int(editBytes[variant])) + " at " + std::to_string(position);
                session.Insert(position, std::string(1, editBytes[variant]));
            }
            MemoryDocument &document = session.Document();
            // The length is taken after the edit. Deleting the last byte of n leaves n - 1, which
            // equals the position, so this branch runs; an insertion at the end leaves n + 1 and
            // does not need it.
            if (position >= document.Length()) {
                // An edit at the very end leaves nothing stale by position, so the editor
                // asks for no styles; the next keystroke there restyles the last lines.
                const int32_t lastLine = document.LineFromPosition(document.Length());
                // Goes back one line before the last, whose fold level may depend on what the edit
                // changed; with a single line it starts at 0.
                session.Invalidate(document.LineStart(lastLine > 0 ? lastLine - 1 : 0));
            }
            session.PageThrough(23);
            ASSERT_EQ(Difference(LexWhole(document.Text()), document), "") << what;
        }
    }
}

TEST(MakeIncremental, WindowsAndEditsEqualAWholeLex) {
    const std::vector<std::string> files = CorpusFiles("make");
    // The corpus may be absent on a machine, which skips the test and does not fail it.
    if (files.empty())
        GTEST_SKIP() << "no corpus at " TINTWORKS_CORPUS_DIR "/make";
    const char editBytes[] = {'\n', '\r', '\\', '$', '(', ')', '{', '}', '#', ':', '=',
                              ';',  '\t', ' ',  '!', 'a', 'i', 'x', '%', '@', '+'};
    std::mt19937 random(20261220);
    for (const std::string &path : files) {
        SCOPED_TRACE(path);
        const std::string text = ReadFile(path);
        // From 200 to 499, drawn per file, so that window edges fall in different places.
        const int32_t window = 200 + int32_t(random() % 300);
        EditorSession session(make::CreateMakeLexer(), text);
        session.PageThrough(window);
        // Checked before any edit, so that a fault in paging is not blamed on the first edit.
        ASSERT_EQ(Difference(LexWhole(text), session.Document()), "") << "paged in windows of " << window;

        // The edits pile up in one session, so a wrong style or level that survives a restyle is
        // still there for the comparison after it.
        for (int edit = 0; edit < 40; edit++) {
            MemoryDocument &document = session.Document();
            const int32_t length = document.Length();
            const int32_t position = int32_t(random() % uint32_t(length + 1));
            std::string what;
            // About one edit in three deletes; an empty document can only be inserted into.
            if (length > 0 && random() % 3 == 0) {
                what = "delete at " + std::to_string(position);
                // The position may be one past the last byte, which is right for an insertion; a
                // deletion takes the last byte then.
                session.Delete(std::min(position, length - 1), 1);
            } else {
                const char byte = editBytes[random() % sizeof editBytes];
                what = "insert " + std::to_string(int(byte)) + " at " + std::to_string(position);
                session.Insert(position, std::string(1, byte));
            }
            session.PageThrough(window);
            const std::string difference = Difference(LexWhole(document.Text()), document);
            ASSERT_EQ(difference, "") << "after edit " << edit << ": " << what;
            // A write outside the document leaves no trace in the styles and levels compared
            // above, so it is checked by its own count.
            ASSERT_EQ(document.outOfRangeWrites, 0);
        }
    }
}

}  // namespace
