// Passes that go on inside an open definition from a state saved there: every byte and
// level they leave is that of a whole-document lex, after paging and after edits inside
// and after the open construct; the saved states stay few and small.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "NodeProbeSeam.h"
#include "PassInvariants.h"
#include "document_difference.h"
#include "mib_test_support.h"

using namespace mib;

namespace {

/// The module with its quotation marks and "::=" written as text that keeps a string
/// open, so that one quotation mark opens a string to the end.
std::string WithoutStringEnds(std::string text) {
    std::replace(text.begin(), text.end(), '"', '\'');
    for (size_t at = text.find("::="); at != std::string::npos; at = text.find("::=", at))
        text.replace(at, 3, "=  ");
    return text;
}

std::string InsertNearTop(std::string text, const std::string &opening) {
    text.insert(text.find("\n\n", 200) + 1, opening);
    return text;
}

struct OpenCase {
    const char *name;
    std::string text;
};

/// Documents of about 200 KB, a dozen spacings of the saved states, that stay open from
/// near their top.
std::vector<OpenCase> OpenCases() {
    const std::string module = mibtest::Definitions(700);
    return {
        {"import_list_without_semicolon", InsertNearTop(module, "IMPORTS\n")},
        {"import_list_of_symbols",
         "M DEFINITIONS ::= BEGIN\nIMPORTS\n" + Repeat("    aName, bName -- note\n    FROM X-MIB\n", 200000)},
        {"string_without_end", InsertNearTop(WithoutStringEnds(module), "\"\n")},
        {"line_of_braces", "x ::= {" + Repeat("{ a 1 b } ", 200000) + "\n" + module},
        {"line_of_words", Repeat("word other ", 200000)},
        {"word_then_comment_lines",
         "word\n" + Repeat("-- a comment line\n", 100000) + "OBJECT-TYPE\n" + module},
        {"object_identifier_then_comment_lines",
         "x ::= { iso" + Repeat("-- a comment line\n", 100000) + "}\n" + module},
        {"defined_object_then_a_long_string", "tab OBJECT-TYPE\n    DESCRIPTION \"" +
                                                  Repeat("text of the string\n", 200000) +
                                                  "\"\n    SYNTAX SEQUENCE OF Entry\n" + module},
        {"sequence_never_closed", "Entry ::= SEQUENCE {\n" + Repeat("    name Integer32,\n", 200000)},
        {"named_numbers_never_closed", "x ::= INTEGER {\n" + Repeat("    one(1), Two(2)\n", 200000)},
        {"sequence_items_with_comments_and_marks",
         "T ::= SEQUENCE { " + Repeat("name \"s\" -- c\n a ( b ) 1, ", 200000) + "\n" + module},
        {"import_list_then_comment_lines",
         "IMPORTS a, b FROM C\n" + Repeat("-- a comment line\n", 100000) + module},
    };
}

/// The first byte before the styled position, or line ending before it, that differs
/// from a fresh whole-document lex of the session's text: what the editor may show.
std::string DifferenceFromFresh(EditorSession &session, const OptionList &options = {}) {
    MemoryDocument &document = session.Document();
    const Styling fresh = StyleFresh(mibRules, options, document.Text());
    const int32_t styled = session.StyledUpTo();
    for (int32_t i = 0; i < styled; i++) {
        if (document.Styles()[size_t(i)] != fresh.styles[size_t(i)])
            return "style at " + std::to_string(i) + ": " +
                   std::to_string(int(document.Styles()[size_t(i)])) + ", fresh " +
                   std::to_string(int(fresh.styles[size_t(i)]));
    }
    for (int32_t line = 0; line + 1 < document.LineCount() && document.LineStart(line + 1) <= styled;
         line++) {
        if (document.Levels()[size_t(line)] != fresh.levels[size_t(line)])
            return "level of line " + std::to_string(line);
    }
    return "";
}

class OpenConstructResume : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenConstructResume, PagingAndEditsLeaveWhatAWholeLexWrites) {
    EditorSession session(mibtest::NewMib(), GetParam().text);
    PassInvariants invariants(mibRules, session);
    session.PageThrough(4000);
    ASSERT_EQ(DifferenceFromFresh(session), "");
    const MibLexer &lexer = *static_cast<const MibLexer *>(session.Lexer());
    EXPECT_GT(lexer.resumePoints.Count(), 4u);

    // Bytes that open, close or change constructs, typed inside the open construct and
    // after it, each followed by the window around it.
    const char *const typed[] = {"x",   "\"", ";", "}", "\n", "-- ", "{", "OBJECT-TYPE ", "SEQUENCE OF ",
                                 "::= "};
    int step = 0;
    for (double where : {0.9, 0.5, 0.25, 0.02, 0.75}) {
        for (const char *bytes : typed) {
            const int32_t length = session.Document().Length();
            const int32_t position = std::min(length, int32_t(length * where) + step++ * 7);
            session.Insert(position, bytes);
            session.ShowWindow(std::max(0, position - 2000), 4000);
            ASSERT_EQ(DifferenceFromFresh(session), "") << "after typing \"" << bytes << "\" at " << position;
            // Typed and taken back: the document is as before.
            session.Delete(position, int32_t(std::string(bytes).size()));
            session.ShowWindow(std::max(0, position - 2000), 4000);
            ASSERT_EQ(DifferenceFromFresh(session), "")
                << "after deleting \"" << bytes << "\" at " << position;
        }
    }
    session.StyleAll();
    EXPECT_EQ(invariants.Report(), "");
    EXPECT_EQ(CompareStyling(session.Document(), StyleFresh(mibRules, {}, session.Document().Text()), true),
              "");
}

INSTANTIATE_TEST_SUITE_P(Documents, OpenConstructResume, ::testing::ValuesIn(OpenCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// A keystroke deep inside an open import list goes on from a saved state near it: the
// pass makes the nodes of a few kilobytes, not of everything open above it.
TEST(OpenConstructResume, KeystrokeMakesTheNodesOfAFewKilobytes) {
    const std::string text = InsertNearTop(mibtest::Definitions(3000), "IMPORTS\n");
    EditorSession session(mibtest::NewMib(), text);
    session.StyleAll();
    const int32_t position = int32_t(text.size() * 3 / 4);
    session.Insert(position, "x");
    session.ShowWindow(position - 2000, 4000);
    const MibLexer &lexer = *static_cast<const MibLexer *>(session.Lexer());
    // About 100 nodes a kilobyte; the whole list has some 90 000.
    EXPECT_LT(NodeProbeSeam::Of(lexer).lastPassCount, 3000);
    EXPECT_EQ(DifferenceFromFresh(session), "");
}

// Comment lines after a word that waits for them, after an object identifier value's first
// word, or inside an import list, take a node each only until the first settling; from
// there on they are one run. A whole lex of 29 000 of them makes about a thousand nodes; a
// keystroke among them, which reads on to the document's end (the next line that is no
// comment could still make the word a name), a few for each saved state on the way.
TEST(OpenConstructResume, CommentLinesAfterAWaitingWordJoinInOneRun) {
    const std::string comments = Repeat("-- a comment line\n", 1 << 19);
    for (const std::string &opening :
         {std::string("word\n"), std::string("x ::= { iso"), std::string("IMPORTS a FROM B\n")}) {
        const std::string text = opening + comments;
        {
            mibtest::OwnedLexer lexer;
            MemoryDocument document(text);
            lexer->Lex(0, document.Length(), 0, &document);
            EXPECT_LT(NodeProbeSeam::Of(*lexer.lexer).lastPassCount, 2000) << opening;
            EXPECT_GT(lexer->resumePoints.Count(), text.size() / MibResumeTable::defaultSpacing / 2)
                << opening;
        }
        EditorSession session(mibtest::NewMib(), text);
        session.PageThrough(4000);
        const int32_t position = int32_t(text.size() / 2);
        session.Insert(position, "x");
        session.ShowWindow(position - 2000, 4000);
        const MibLexer &lexer = *static_cast<const MibLexer *>(session.Lexer());
        EXPECT_LT(NodeProbeSeam::Of(lexer).lastPassCount, 500) << opening;
        EXPECT_EQ(DifferenceFromFresh(session), "") << opening;
    }
}

/// Counts the styles each Lex call sends, then hands the call to the invariants.
struct StylesSent : PassObserver {
    StylesSent(EditorSession &session_, PassInvariants &invariants_)
        : session(session_), invariants(invariants_) {
        session.SetObserver(this);
    }
    ~StylesSent() { session.SetObserver(&invariants); }
    void AfterCall(const StylingCall &call) override {
        for (const DocumentCall &logged : session.Document().log) {
            if (logged.kind == DocumentCall::SetStyles || logged.kind == DocumentCall::SetStyleFor)
                sent += logged.first;
        }
        invariants.AfterCall(call);
    }
    EditorSession &session;
    PassInvariants &invariants;
    int64_t sent = 0;
};

/// Edits of several kinds in the middle of `text`, a waiting word and comment lines, each
/// typed, styled, taken back and styled again after paging through it.
void KeystrokesAmongComments(const std::string &text) {
    struct Edit {
        const char *name;
        int32_t offset;        // into a line in the middle
        std::string inserted;  // there, after `deleted` bytes are deleted
        int32_t deleted;
    };
    const Edit edits[] = {
        {"inside a comment", 5, "x", 0},   {"a word before a comment", 0, "x", 0},
        {"a comment made code", 0, "", 2}, {"a macro after the word", 0, "OBJECT-TYPE\n", 0},
        {"a blank line", 0, "\n", 0},      {"a line end in CR LF", 0, "\r\n", 0},
    };
    for (const Edit &edit : edits) {
        EditorSession session(mibtest::NewMib(), text);
        PassInvariants invariants(mibRules, session);
        session.PageThrough(4000);
        const int32_t position = int32_t(text.find("\n", text.size() / 2) + 1) + edit.offset;
        for (int round = 0; round < 2; round++) {
            // Typed, styled, then taken back and styled again.
            if (round == 0) {
                session.Delete(position, edit.deleted);
                session.Insert(position, edit.inserted);
            } else {
                session.Delete(position, int32_t(edit.inserted.size()));
                session.Insert(position, text.substr(size_t(position), size_t(edit.deleted)));
            }
            StylesSent styles(session, invariants);
            session.ShowWindow(position - 2000, 4000);
            EXPECT_LT(styles.sent, 4000 + 100) << edit.name << ", round " << round;
            EXPECT_EQ(DifferenceFromFresh(session), "") << edit.name << ", round " << round;
        }
        EXPECT_TRUE(invariants.Holds()) << edit.name << ": " << invariants.Report();
    }
}

// A keystroke among the comment lines after a waiting word styles the word again (its
// fate may have changed) and then the window, and leaves the comments between, which an
// earlier pass styled and nothing later changes, as they are: whatever the edit does to
// the word, the session is a fresh lex, every pass holds the invariants, and the styles
// sent are the window's and the word's. The word alone on a line, the first word of an
// object identifier value, a name in an import list.
TEST(OpenConstructResume, AKeystrokeAmongCommentsAfterAWaitingWordSendsItsWindowOnly) {
    for (const char *opening : {"word\n", "x ::= { iso", "IMPORTS a FROM B\n"})
        KeystrokesAmongComments(opening + Repeat("-- a comment line\n", 200000));
}

// The same inside a string left open in a definition that never ends: the name before it
// (a later SEQUENCE OF would make it a table name) is styled again, the string's bytes
// before the window are not sent again, whatever the edit does to the string and the name.
TEST(OpenConstructResume, AKeystrokeInAnOpenStringAfterAWaitingNameSendsItsWindowOnly) {
    const std::string text =
        "tab OBJECT-TYPE\n    DESCRIPTION \"" + Repeat("words in a long string\n", 200000);
    const std::pair<const char *, std::string> edits[] = {
        {"inside the string", "x"},
        {"a blank line", "\n"},
        {"the string closed", "\"\n"},
        {"the string ended by an assignment", "::= 1\n"},
        {"the string closed, then SEQUENCE OF", "\" SEQUENCE OF Entry\n"},
    };
    for (const auto &[name, inserted] : edits) {
        for (const char *mode : {"1", "2"}) {
            EditorSession session(mibtest::NewMib(), text);
            session.Lexer()->PropertySet("lexer.mib.string.termination.helper.mode", mode);
            PassInvariants invariants(mibRules, session);
            session.PageThrough(4000);
            const int32_t position = int32_t(text.find("\n", text.size() / 2) + 1);
            for (int round = 0; round < 2; round++) {
                if (round == 0)
                    session.Insert(position, inserted);
                else
                    session.Delete(position, int32_t(inserted.size()));
                StylesSent styles(session, invariants);
                session.ShowWindow(position - 2000, 4000);
                EXPECT_LT(styles.sent, 4000 + 100) << name << ", mode " << mode << ", round " << round;
                EXPECT_EQ(DifferenceFromFresh(session, {{"lexer.mib.string.termination.helper.mode", mode}}),
                          "")
                    << name << ", mode " << mode << ", round " << round;
            }
            EXPECT_TRUE(invariants.Holds()) << name << ": " << invariants.Report();
        }
    }
}

// Saved states are few and small: one per spacing at most, and a tree of a few nodes.
TEST(OpenConstructResume, SavedStatesStaySmall) {
    const std::string text = InsertNearTop(mibtest::Definitions(3000), "IMPORTS\n");
    mibtest::OwnedLexer lexer;
    MemoryDocument document(text);
    lexer->Lex(0, document.Length(), 0, &document);
    EXPECT_LE(lexer->resumePoints.Count(), text.size() / MibResumeTable::defaultSpacing + 1);
    EXPECT_GE(lexer->resumePoints.Count(), text.size() / MibResumeTable::defaultSpacing / 2);
    EXPECT_LT(lexer->resumePoints.Bytes(), lexer->resumePoints.Count() * 400 + 8192);
}

// One lexer object asked for two documents in turn keeps nothing of the first for the
// second: document B to 500, A to 500, then B to its end, as a fresh lex of B.
TEST(OneDocumentPerObject, StatesOfOneDocumentAreNeverAppliedToAnother) {
    const std::string a = mibtest::Definitions(20);
    const std::string b = "\"" + Repeat("words in a long string ", 2000) + "\"\n" + mibtest::Definitions(5);
    for (const std::string &opening : {std::string(), std::string("IMPORTS\n")}) {
        const std::string bText = InsertNearTop(b, opening);
        mibtest::OwnedLexer lexer;
        MemoryDocument documentA(InsertNearTop(a, opening));
        MemoryDocument documentB(bText);
        lexer->Lex(0, 500, 0, &documentB);
        lexer->Lex(0, 500, 0, &documentA);
        lexer->Lex(0, documentA.Length(), 0, &documentA);
        lexer->Lex(500, documentB.Length() - 500, 0, &documentB);
        const Styling fresh = StyleFresh(mibRules, {}, bText);
        EXPECT_EQ(CompareStyling(documentB, fresh, true), "") << opening;
    }
}

}  // namespace
