// Long logical lines: a lexer that keeps the styles of the last long line it styled must leave
// the document, after every step of a session, as a lexer that keeps nothing does.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "document_difference.h"
#include "make/MakeLexer.h"

namespace {

/// One step of a session, done on both sessions alike.
using Step = std::function<void(EditorSession &)>;

Step Show(int32_t position, int32_t length) {
    return [=](EditorSession &session) { session.ShowWindow(position, length); };
}
Step Insert(int32_t position, std::string bytes) {
    return [=](EditorSession &session) { session.Insert(position, bytes); };
}
Step Delete(int32_t position, int32_t length) {
    return [=](EditorSession &session) { session.Delete(position, length); };
}
Step Page(int32_t window) {
    return [=](EditorSession &session) { session.PageThrough(window); };
}
Step Set(const char *name, const char *value) {
    return [=](EditorSession &session) {
        session.Lexer()->PropertySet(name, value);
        session.Invalidate(0);
    };
}

/// The first difference between the two documents: styles, levels, then the styled
/// position; empty when there is none.
std::string Difference(const MemoryDocument &expected, const MemoryDocument &actual) {
    const std::string styles = StyleOrLevelDifference(expected, actual);
    if (!styles.empty())
        return styles;
    if (expected.StylingPosition() != actual.StylingPosition())
        return "styled up to " + std::to_string(actual.StylingPosition()) + " instead of " +
               std::to_string(expected.StylingPosition());
    return std::string();
}

struct LongLineCase {
    const char *name;
    std::string text;
    std::vector<Step> steps;
};

/// Edits inside, at the end of and after the long line that starts at `start` and is
/// `length` bytes long, each followed by the window the editor would show.
std::vector<Step> EditsAround(int32_t start, int32_t length) {
    const int32_t middle = start + length / 2;
    const int32_t nearEnd = start + length - 3;
    std::vector<Step> steps = {Show(0, 4096), Page(4096), Show(0, 1 << 30)};
    for (const char *bytes : {"x", ":", "=", "$(", ")", "#", "\\\n", "\n", "}", " "}) {
        steps.push_back(Insert(middle, bytes));
        steps.push_back(Show(middle - 2048, 4096));
        steps.push_back(Show(middle + 60000, 4096));
        steps.push_back(Delete(middle, int32_t(std::string(bytes).size())));
        steps.push_back(Show(middle - 2048, 4096));
    }
    steps.push_back(Insert(nearEnd, "y"));
    steps.push_back(Show(nearEnd - 1000, 2000));
    steps.push_back(Insert(start + length, "\n"));  // after a final CR: CR LF from now on
    steps.push_back(Page(8000));
    steps.push_back(Delete(start + 10, 1));
    steps.push_back(Insert(start + 10, "w"));  // the same length, another byte
    steps.push_back(Page(3000));
    steps.push_back(Set("lexer.makefile.unterminated.ident", "1"));
    steps.push_back(Page(5000));
    steps.push_back(Set("lexer.makefile.ident.in.target", "1"));
    steps.push_back(Page(70000));
    return steps;
}

std::vector<LongLineCase> Cases() {
    const size_t size = 150 * 1024;
    std::vector<LongLineCase> cases;
    const auto add = [&](const char *name, const std::string &before, const std::string &line,
                         const std::string &after) {
        cases.push_back(
            {name, before + line + after, EditsAround(int32_t(before.size()), int32_t(line.size()))});
    };
    add("line_of_words", "", Repeat("word ", size), "");
    add("line_of_words_then_a_rule_colon", "a: b\n", Repeat("w $(x) ", size) + ": c", "\r");
    add("assignment_with_references", "", "x = " + Repeat("a $(b) ${c} $$d e:f ", size), "\nall: x\n");
    add("open_references", "\tx\n", Repeat("$(", size / 2), "\n");
    add("open_function_call", "", "A = $(call f," + Repeat("$(g a,(b)) ", size / 2), "\n\n");
    add("continued_line", "x: y\n", Repeat("a = $(b) c \\\n", size), "z\n");
    add("recipe", "all:\n", "\t" + Repeat("echo $(X) # y ", size), "\r\n\tz\n");
    add("comment", "", "# " + Repeat("c \\\\ ", size), "");
    return cases;
}

void PrintTo(const LongLineCase &c, std::ostream *out) {
    *out << c.name;
}

class MakeLongLine : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(MakeLongLine, EveryStepLeavesWhatALexerThatKeepsNothingLeaves) {
    const LongLineCase &c = GetParam();
    EditorSession session(make::CreateMakeLexer(), c.text);
    EditorSession plain(make::CreateMakeLexer(), c.text);
    auto *forgetful = static_cast<make::MakeLexer *>(plain.Lexer());
    for (size_t k = 0; k < c.steps.size(); k++) {
        c.steps[k](session);
        forgetful->lineRecord.Clear();
        c.steps[k](plain);
        forgetful->lineRecord.Clear();
        ASSERT_EQ(Difference(plain.Document(), session.Document()), "") << "after step " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Make, MakeLongLine, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// One lexer object styling two documents in turn, as when the host moves a lexer between
// documents: what it kept of one never reaches the other.
TEST(MakeLongLine, AnotherDocumentIsNeverStyledFromTheRecord) {
    const std::string line = Repeat("a $(b) ", 100 * 1024);
    MemoryDocument first(line + "\n");
    MemoryDocument second(line + ")\n");
    ILexer *lexer = make::CreateMakeLexer();
    lexer->Lex(0, first.Length(), 0, &first);
    lexer->Lex(0, 5000, 0, &second);
    lexer->Lex(0, second.Length(), 0, &second);
    lexer->Release();
    MemoryDocument fresh(line + ")\n");
    ILexer *other = make::CreateMakeLexer();
    other->Lex(0, fresh.Length(), 0, &fresh);
    other->Release();
    EXPECT_EQ(Difference(fresh, second), "");
}

}  // namespace

namespace {

// Lines long enough that parts of them are emitted before their end keep their fold levels.
TEST(MakeLongLine, TextEmittedBeforeItsLineEndKeepsTheLevels) {
    for (const std::string &line : {"\t#" + Repeat("$(a) \t#", 30000), "x = " + Repeat("$(a) ", 30000),
                                    "\t" + Repeat("$(a) ", 30000)}) {
        const std::string text = "a: b\n" + line + "\n\tc\nd = e\n";
        MemoryDocument document(text);
        ILexer *lexer = make::CreateMakeLexer();
        lexer->Lex(0, document.Length(), 0, &document);
        lexer->Release();
        MemoryDocument pieces(text);
        EditorSession session(make::CreateMakeLexer(), text);
        session.PageThrough(5000);
        EXPECT_EQ(Difference(document, session.Document()), "") << line.substr(0, 10);
        EXPECT_EQ(document.Levels()[1], line[0] == '\t' ? 0x402 : 0x2400) << line.substr(0, 10);
        // A window that ends inside the line: the pass still reads to its end and writes its
        // level, though styles reached the window's end before.
        if (line[0] == '\t') {
            EditorSession window(make::CreateMakeLexer(), text);
            window.ShowWindow(0, 5000);
            EXPECT_EQ(window.Document().Levels()[1], 0x402) << line.substr(0, 10);
            EXPECT_EQ(window.Document().StylingPosition(), 5000);
        }
    }
}

}  // namespace
