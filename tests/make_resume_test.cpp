// Edits inside a long logical line, next to the places where a pass keeps its state (every
// 16 KB of the line): after every edit and the window the editor then asks for, every style
// and fold level up to the styled position is that of a fresh whole-document lex.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "document_difference.h"
#include "make/MakeLexer.h"
#include "make/MakeResume.h"

namespace {

/// The first difference between the session's document, up to its styled position, and a
/// fresh whole-document lex of its text; empty when there is none.
std::string DifferenceFromAFreshLex(MemoryDocument &document) {
    MemoryDocument fresh(document.Text());
    ILexer *lexer = make::CreateMakeLexer();
    lexer->Lex(0, fresh.Length(), 0, &fresh);
    lexer->Release();
    const int32_t styled = document.StylingPosition();
    for (int32_t i = 0; i < styled; i++) {
        if (document.Styles()[size_t(i)] != fresh.Styles()[size_t(i)])
            return "style at " + std::to_string(i) + ": " +
                   std::to_string(int(document.Styles()[size_t(i)])) + " instead of " +
                   std::to_string(int(fresh.Styles()[size_t(i)]));
    }
    const int32_t lines = styled > 0 ? document.LineFromPosition(styled) : 0;
    for (int32_t line = 0; line < lines; line++) {
        if (document.GetLevel(line) != fresh.GetLevel(line))
            return "level of line " + std::to_string(line);
    }
    return std::string();
}

/// A lexer that saves checkpoints every 64 bytes of a line and keeps every line of 128 bytes
/// or more, so that a short document goes through all of it.
ILexer *DenseLexer() {
    auto *lexer = static_cast<make::MakeLexer *>(make::CreateMakeLexer());
    lexer->checkpointSpacing = 64;
    lexer->shortestKeptLine = 128;
    return lexer;
}

/// One edit: `remove` bytes taken out at `at`, then `insert` put there, before the editor
/// restyles (a byte replaced by itself is an edit the text does not show).
struct Edit {
    int32_t at;
    int32_t remove;
    std::string insert;
};

struct ResumeCase {
    const char *name;
    std::string before;
    std::string piece;  // the long line is made of it
    std::string after;
};

void PrintTo(const ResumeCase &c, std::ostream *out) {
    *out << c.name;
}

std::vector<ResumeCase> Cases() {
    return {
        {"line_of_words", "", "word ", "\n"},
        {"words_and_references", "a: b\n", "w $(x) ", "\n"},
        {"words_then_a_colon", "", "word ", ": c\r\n\tx\n"},
        {"assignment", "x: y\n", "a $(b) ${c} $$d e:f ", "\nall: x\n"},
        {"recipe", "all:\n", "echo $(X) # y ", "\n\tz\n"},
        {"comment", "", "c \\\\ $( ", "\n"},
        {"open_references", "\tx\n", "$(", "\n"},
        {"function_call", "", "$(g a,(b)) ", "\n\n"},
        {"continued_line", "x: y\n", "a = $(b) c \\\n", "z\n"},
    };
}

class MakeResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(MakeResume, EditsNextToTheKeptStatesLeaveWhatAFreshLexLeaves) {
    const ResumeCase &c = GetParam();
    std::string line = Repeat(c.piece, 200 * 1024);
    if (c.name == std::string("assignment"))
        line = "x = " + line;
    else if (c.name == std::string("recipe"))
        line = "\t" + line;
    else if (c.name == std::string("comment"))
        line = "# " + line;
    EditorSession session(make::CreateMakeLexer(), c.before + line + c.after);
    session.StyleAll();
    const int32_t start = int32_t(c.before.size());
    const int32_t every = make::checkpointEvery;
    std::vector<Edit> edits;
    for (int32_t boundary : {start + every, start + 6 * every}) {
        for (int32_t offset : {-257, -256, -1, 0, 1}) {
            const int32_t at = boundary + offset;
            for (const char *bytes : {"x", " ", ":", "=", "$(", ")", "\\\n"}) {
                edits.push_back({at, 0, bytes});
                edits.push_back({at, int32_t(std::string(bytes).size()), ""});
            }
            edits.push_back({at, 1, ""});
            edits.push_back({at, 0, session.Document().Text().substr(size_t(at), 1)});
            // The same byte for itself: the text is as before, its style was reset.
            edits.push_back({at, 1, session.Document().Text().substr(size_t(at), 1)});
        }
    }
    // Out across several kept states and back in again, in pieces of other sizes.
    const int32_t middle = start + 5 * every - 100;
    const std::string cut = session.Document().Text().substr(size_t(middle), 40000);
    edits.push_back({middle, 40000, ""});
    edits.push_back({middle, 0, cut.substr(0, 17000)});
    edits.push_back({middle + 17000, 0, cut.substr(17000)});
    // Typing a word in the middle, a byte a window, as the record is renewed each time.
    for (const char ch : std::string("make:all=$(x)"))
        edits.push_back({start + 3 * every + 7, 0, std::string(1, ch)});
    edits.push_back({start + 3 * every + 7, 13, ""});
    // A new line end in the middle, and out again.
    edits.push_back({start + 2 * every, 0, "\n"});
    edits.push_back({start + 2 * every, 1, ""});
    for (size_t k = 0; k < edits.size(); k++) {
        const Edit &edit = edits[k];
        if (edit.remove > 0)
            session.Delete(edit.at, edit.remove);
        if (!edit.insert.empty())
            session.Insert(edit.at, edit.insert);
        session.ShowWindow(edit.at - 2048, 4096);
        ASSERT_EQ(DifferenceFromAFreshLex(session.Document()), "") << "after edit " << k + 1;
        if (k % 16 == 15) {
            session.ShowWindow(edit.at + 3 * every, 4096);
            ASSERT_EQ(DifferenceFromAFreshLex(session.Document()), "")
                << "after edit " << k + 1 << ", further down";
        }
    }
    session.PageThrough(20000);
    EXPECT_EQ(DifferenceFromAFreshLex(session.Document()), "");
    EXPECT_EQ(session.Document().StylingPosition(), session.Document().Length());
}

/// The first difference between two sessions' documents: the styled position, then styles
/// and levels; empty when there is none.
std::string Difference(MemoryDocument &expected, MemoryDocument &actual) {
    if (expected.StylingPosition() != actual.StylingPosition())
        return "styled up to " + std::to_string(actual.StylingPosition()) + " instead of " +
               std::to_string(expected.StylingPosition());
    return StyleOrLevelDifference(expected, actual);
}

// Random edits of documents of long lines made of the pieces that open, close and change
// the kind of a line, with a window after each, on a lexer that keeps states densely: every
// step leaves what a lexer with the usual spacing leaves (which is what the editor showed
// before; an edit at the document's very end leaves stale styles before it in both), and at
// the end every style is that of a fresh lex.
TEST(MakeResume, RandomEditsWithDenseCheckpointsLeaveWhatTheUsualLexerLeaves) {
    static const char *const pieces[] = {"word ",   "$(a) ",  "${b} c ", "$(",  "${",   "$(call f,",
                                         ")",       "}",      "x:y ",    "= ",  "# c ", "\\\n",
                                         "$$d ",    "\t$(e ", ";",       ": ",  "\\ ",  "\\  \n",
                                         "a\\\\b ", "\r\n",   "::= ",    "+= ", "$",    "\\#"};
    std::mt19937 random(22);
    const auto below = [&random](size_t n) { return size_t(random() % n); };
    for (int round = 0; round < 100; round++) {
        std::string text;
        for (size_t lines = 1 + below(4); lines > 0; lines--) {
            std::string piece;
            for (size_t count = 1 + below(3); count > 0; count--)
                piece += pieces[below(std::size(pieces))];
            const std::string lead = below(3) == 0 ? "x = " : below(3) == 0 ? "\t" : "";
            text += lead + Repeat(piece, 200 + below(3000)) + "\n";
        }
        EditorSession dense(DenseLexer(), text);
        EditorSession usual(make::CreateMakeLexer(), text);
        dense.StyleAll();
        usual.StyleAll();
        for (int k = 0; k < 60; k++) {
            const int32_t at = int32_t(below(size_t(dense.Document().Length()) + 1));
            const size_t choice = below(10);
            for (EditorSession *session : {&dense, &usual}) {
                std::mt19937 again = random;  // both sessions make the same edit
                const auto pick = [&again](size_t n) { return size_t(again() % n); };
                if (choice < 5) {
                    session->Insert(at, pieces[pick(std::size(pieces))]);
                } else if (choice < 8) {
                    session->Delete(at, int32_t(pick(40)));
                } else {
                    // The same bytes for themselves.
                    const std::string same = session->Document().Text().substr(size_t(at), pick(8));
                    session->Delete(at, int32_t(same.size()));
                    session->Insert(at, same);
                }
            }
            random.discard(1);
            // A window that shows the edit, so that the editor restyles from its line's start.
            const int32_t top = at - int32_t(below(600));
            const int32_t length = at - top + 1 + int32_t(below(1200));
            dense.ShowWindow(top, length);
            usual.ShowWindow(top, length);
            ASSERT_EQ(Difference(usual.Document(), dense.Document()), "")
                << "round " << round << ", edit " << k + 1;
        }
        dense.Invalidate(0);
        dense.PageThrough(500);
        ASSERT_EQ(DifferenceFromAFreshLex(dense.Document()), "") << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Make, MakeResume, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
