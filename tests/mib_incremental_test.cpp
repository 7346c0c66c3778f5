// Styling through the editor emulation, in windows and after edits, equals styling the
// whole document at once, for every module of the corpus.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "mib_test_support.h"

using namespace mib;

namespace {

// The name orders the corpus and identifies the module in failure messages. The text holds the
// file's exact bytes, line ends included, because styles are compared byte by byte.
struct CorpusFile {
    std::string name;
    std::string text;
};

// Reads every directory entry except "." and ".." into memory. A directory that cannot be opened
// gives an empty list instead of a failure, which REQUIRE_CORPUS turns into a skipped test.
std::vector<CorpusFile> LoadCorpus() {
    std::vector<CorpusFile> files;
    const std::string dir = std::string(TINTWORKS_CORPUS_DIR) + "/mib";
    DIR *handle = opendir(dir.c_str());
    if (!handle)
        return files;
    while (dirent *entry = readdir(handle)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Binary mode keeps CR LF and lone CR as they are on every platform; translated line ends
        // would shift positions and hide those cases from the lexer.
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({name, text.str()});
    }
    closedir(handle);
    // readdir promises no order. The random edits draw from one generator across all files, so
    // only a fixed file order gives each module the same edits on every run.
    std::sort(files.begin(), files.end(),
              [](const CorpusFile &a, const CorpusFile &b) { return a.name < b.name; });
    return files;
}

// The files are read on the first call and kept for the rest of the program, so each test and each
// REQUIRE_CORPUS shares one copy. Tests must treat it as constant, as the return type demands.
const std::vector<CorpusFile> &Corpus() {
    static const std::vector<CorpusFile> files = LoadCorpus();
    return files;
}

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body and before any other work. The closing semicolon comes from the place of use, and
// TINTWORKS_CORPUS_DIR must be a string literal, since it is joined to its neighbours at compile
// time.
#define REQUIRE_CORPUS()  \
    if (Corpus().empty()) \
    GTEST_SKIP() << "no corpus at " TINTWORKS_CORPUS_DIR "/mib"

/// The first line whose level differs, as a readable message; empty when they agree.
std::string FirstDifference(const mibtest::Lexed &expected, const std::vector<char> &styles,
                            const std::vector<int32_t> &levels, const std::string &text) {
    // Styles are compared before levels, so a style difference is reported alone even if levels
    // differ too.
    const std::string got = mibtest::StyleText(styles);
    if (got != expected.styles) {
        size_t at = 0;
        // Only the length of `got` needs a check: reading a std::string at its own size yields a
        // null character, which ends the loop when `expected` is the shorter one and `got` holds a
        // printable style character there.
        while (at < got.size() && got[at] == expected.styles[at])
            at++;
        // Shows up to 40 bytes of text before the difference and 40 from it on. A difference at
        // byte 100 prints bytes 60 to 139; one at byte 10 starts the excerpt at 0 instead of going
        // negative.
        const size_t from = at > 40 ? at - 40 : 0;
        return "style differs at byte " + std::to_string(at) + " in: " + text.substr(from, 80);
    }
    // Walks only the lines both sides have, so neither vector is read past its end; a differing
    // line count is reported afterwards, once the shared lines agree.
    for (size_t line = 0; line < levels.size() && line < expected.levels.size(); line++) {
        if (levels[line] != expected.levels[line]) {
            std::ostringstream out;
            // The line number, counted from 0, is written before std::hex takes effect and stays
            // decimal. The levels are in hex because they combine flags and depth: 0x2401 is a
            // header line one level above the base 0x400.
            out << "level of line " << line << " is " << std::hex << levels[line] << ", whole lexing gives "
                << expected.levels[line];
            return out.str();
        }
    }
    if (levels.size() != expected.levels.size())
        return "line counts differ";
    return "";
}

// One whole lex per file serves as the reference for all three window sizes. Each size gets its
// own session and lexer, so no restart point or style from an earlier size can help a later one.
TEST(MibIncrementalTest, WindowsTopToBottomEqualOneWholeLex) {
    REQUIRE_CORPUS();
    for (const CorpusFile &file : Corpus()) {
        const auto whole = mibtest::LexWhole(file.text);
        for (int32_t window : {211, 300, 577}) {
            EditorSession session(mib::CreateMibLexer(), file.text);
            session.PageThrough(window);
            MemoryDocument &document = session.Document();
            EXPECT_EQ(FirstDifference(whole, document.Styles(), document.Levels(), file.text), "")
                << file.name << ", windows of " << window;
            // Equal styles and levels would not reveal a write beyond the document, so the count
            // of those is checked separately.
            EXPECT_EQ(document.outOfRangeWrites, 0);
        }
    }
}

// Edits pile up in one session: each of the 24 works on the text, styles and lexer state the
// earlier ones left, while the reference is lexed afresh after every edit. The seed is fixed and
// the raw generator output is reduced with %, so the sequence does not depend on a library's
// distributions.
TEST(MibIncrementalTest, RandomEditsRestyledAsAnEditorWouldEqualAFreshWholeLex) {
    REQUIRE_CORPUS();
    std::mt19937 random(20261221);
    const char bytes[] = "aZ9 -\n\"{}():=;,'\r\t";
    for (const CorpusFile &file : Corpus()) {
        EditorSession session(mib::CreateMibLexer(), file.text);
        // Styles everything first, so that the edits meet a lexer and a document that already hold
        // results from the older text.
        session.StyleAll();
        for (int edit = 0; edit < 24; edit++) {
            MemoryDocument &document = session.Document();
            // Never the last byte: the editor restyles nothing after an edit at the very
            // end, so the bytes before it would only be as fresh as the last styling.
            const int32_t length = document.Length();
            // The modulus is one less than the length: in a 100-byte document the position runs
            // from 0 to 98.
            const int32_t position = int32_t(random() % uint32_t(length - 1));
            std::string what;
            // About one edit in three deletes a byte; the others insert one, mostly from
            // characters that open, close or split tokens, strings, comments and lines.
            if (random() % 3 == 0) {
                what = "delete at " + std::to_string(position);
                session.Delete(position, 1);
            } else {
                // The subtracted 1 leaves out the literal's terminating null, so only the 18
                // listed characters are drawn.
                const std::string byte(1, bytes[random() % (sizeof bytes - 1)]);
                // The byte is reported as a number, since a line end or tab would be unreadable in
                // the message.
                what = "insert " + std::to_string(int(byte[0])) + " at " + std::to_string(position);
                session.Insert(position, byte);
            }
            // The editor shows the edited place, then the user scrolls to the end.
            session.ShowWindow(std::max(0, position - 150), 300);
            // Styling to the end brings in everything the edit can affect further down, such as
            // text after a new quotation mark; without it, the comparison would meet bytes not yet
            // restyled.
            session.StyleAll();
            const std::string &text = document.Text();
            const auto whole = mibtest::LexWhole(text);
            const std::string difference = FirstDifference(whole, document.Styles(), document.Levels(), text);
            // Stops at the first difference, because later edits build on the same session and
            // would only repeat it.
            ASSERT_EQ(difference, "") << file.name << ", edit " << edit << ": " << what;
        }
    }
}

/// Broken, half-typed text: fragments of modules in random order.
std::string TokenSoup(std::mt19937 &random, size_t size) {
    // Fragments are joined without separators, so neighbours can fuse into new words, and single
    // quotation marks, braces and apostrophes are often left unbalanced. The null byte needs the
    // count-and-character constructor, since a literal would end at it.
    static const std::string fragments[] = {
        "x",
        "ifIndex",
        "IfEntry",
        " ",
        "    ",
        "\n",
        "\r\n",
        "\n\n",
        "::=",
        "{",
        "}",
        "(",
        ")",
        "\"",
        ",",
        ";",
        "-- c ",
        "--",
        "'0A'H",
        "'1'B",
        "42",
        "OBJECT-TYPE",
        "SYNTAX",
        "SEQUENCE",
        "OF",
        "INTEGER",
        "OBJECT",
        "IDENTIFIER",
        "TEXTUAL-CONVENTION",
        "MACRO",
        "END",
        "IMPORTS",
        "FROM",
        "DESCRIPTION",
        "read-only",
        "\t",
        "BEGIN",
        "EXPORTS",
        "DisplayString",
        "..",
        "\"text\"",
        "\xC3\xA9",
        std::string(1, '\0'),
        "\r",
        "'",
    };
    // Whole fragments are added until the size is reached, so the result may overshoot by up to 17
    // bytes, the longest fragment having 18. A size of 1 therefore gives exactly one fragment,
    // which is how the edits below get their insertions.
    std::string text;
    while (text.size() < size)
        text += fragments[random() % (sizeof fragments / sizeof fragments[0])];
    return text;
}

// The same kind of broken text with states saved every 64 bytes: a whole lex that settles
// and saves at every step styles as one with the usual spacing and records the same
// restart points, and windows and edits that go on from those states (restart points
// every 16 bytes besides) style as a fresh whole lex.
TEST(MibIncrementalTest, BrokenTextWithDenseSavedStatesEqualsAWholeLex) {
    // The three modes share each document's text, but the generator runs on between them, so every
    // mode gets its own window size and edits.
    std::mt19937 random(777);
    for (int document = 0; document < 150; document++) {
        const std::string text = TokenSoup(random, 2000 + random() % 6000);
        for (const char *mode : {"0", "1", "2"}) {
            const auto setMode = [mode](MibLexer &lexer) {
                lexer.PropertySet("lexer.mib.string.termination.helper.mode", mode);
            };
            const auto whole = mibtest::LexWhole(text, setMode);
            // Differs from `whole` only in the spacing of saved states, so any mismatch below
            // comes from saving them.
            const auto dense = mibtest::LexWhole(text, [&](MibLexer &lexer) {
                setMode(lexer);
                lexer.resumePoints.spacing = 64;
            });
            ASSERT_EQ(dense.styles, whole.styles) << "document " << document << ", helper mode " << mode;
            ASSERT_EQ(dense.levels, whole.levels) << "document " << document << ", helper mode " << mode;
            ASSERT_EQ(dense.restartPoints, whole.restartPoints) << "document " << document;
            EditorSession session(mib::CreateMibLexer(), text);
            // The spacings are fields of MibLexer and not reachable through the interface the
            // session returns. They are set before the first styling, so that every pass uses
            // them.
            MibLexer &lexer = *static_cast<MibLexer *>(session.Lexer());
            setMode(lexer);
            lexer.resumePoints.spacing = 64;
            lexer.restarts.restartSpacing = 16;
            session.PageThrough(97 + int32_t(random() % 200));
            ASSERT_EQ(FirstDifference(whole, session.Document().Styles(), session.Document().Levels(), text),
                      "")
                << "document " << document << ", helper mode " << mode << ", in windows";
            for (int edit = 0; edit < 6; edit++) {
                MemoryDocument &edited = session.Document();
                const int32_t before = edited.Length();
                // The modulus includes the length itself, so an insertion can land after the last
                // byte.
                int32_t position = int32_t(random() % uint32_t(before + 1));
                if (random() % 2) {
                    const int32_t count = 1 + int32_t(random() % 3);
                    // Pulls a deletion back so that the last byte survives: with 100 bytes and a
                    // count of 3, the position is at most 96 and bytes 96 to 98 go.
                    position = std::min(position, std::max(0, before - 1 - count));
                    session.Delete(position, count);
                } else {
                    session.Insert(position, TokenSoup(random, 1));
                }
                session.ShowWindow(std::max(0, position - 100), 200);
                session.StyleAll();
                const std::string &now = edited.Text();
                // The reference uses the same helper mode but the usual spacings, so dense states
                // and points must leave no trace in the result.
                ASSERT_EQ(
                    FirstDifference(mibtest::LexWhole(now, setMode), edited.Styles(), edited.Levels(), now),
                    "")
                    << "document " << document << ", helper mode " << mode << ", edit " << edit;
            }
        }
    }
}

// Leaves the spacing of saved states at its default, so that restart points alone are made dense
// here; the documents are more numerous and each mode again draws its own windows and edits.
TEST(MibIncrementalTest, BrokenTextStyledInWindowsAndAfterEditsEqualsAWholeLex) {
    std::mt19937 random(4242);
    for (int document = 0; document < 300; document++) {
        const std::string text = TokenSoup(random, 3000 + random() % 3000);
        for (const char *mode : {"0", "1", "2"}) {
            const auto whole = mibtest::LexWhole(text, [mode](MibLexer &lexer) {
                lexer.PropertySet("lexer.mib.string.termination.helper.mode", mode);
            });
            EditorSession session(mib::CreateMibLexer(), text);
            session.Lexer()->PropertySet("lexer.mib.string.termination.helper.mode", mode);
            // Points far denser than usual, so that passes restart in every kind of place.
            static_cast<MibLexer *>(session.Lexer())->restarts.restartSpacing = 16;
            // Window sizes run from 97 to 296 bytes, so their borders fall inside strings,
            // comments and tokens as well as between lines.
            session.PageThrough(97 + int32_t(random() % 200));
            ASSERT_EQ(FirstDifference(whole, session.Document().Styles(), session.Document().Levels(), text),
                      "")
                << "document " << document << ", helper mode " << mode << ", in windows";
            for (int edit = 0; edit < 6; edit++) {
                MemoryDocument &edited = session.Document();
                // Insertions anywhere, the very end included, where typing goes on after the
                // last line; deletions end before the last byte, since the editor restyles
                // nothing after one that reaches the end.
                const int32_t before = edited.Length();
                int32_t position = int32_t(random() % uint32_t(before + 1));
                std::string what;
                if (random() % 2) {
                    const int32_t count = 1 + int32_t(random() % 3);
                    position = std::min(position, std::max(0, before - 1 - count));
                    what = "delete " + std::to_string(count) + " at " + std::to_string(position);
                    session.Delete(position, count);
                } else {
                    const std::string piece = TokenSoup(random, 1);
                    what = "insert " + std::to_string(piece.size()) + " at " + std::to_string(position);
                    session.Insert(position, piece);
                }
                // Records the length before the edit, which shows in a failure whether the edit
                // was at the very end.
                what += " of " + std::to_string(before);
                session.ShowWindow(std::max(0, position - 100), 200);
                session.StyleAll();
                const std::string &now = edited.Text();
                // A new lexer for each edit, set to the same helper mode: the mode decides where
                // an unclosed string ends, so a reference in the default mode would differ for
                // good reason.
                const auto fresh = mibtest::LexWhole(now, [mode](MibLexer &lexer) {
                    lexer.PropertySet("lexer.mib.string.termination.helper.mode", mode);
                });
                ASSERT_EQ(FirstDifference(fresh, edited.Styles(), edited.Levels(), now), "")
                    << "document " << document << ", helper mode " << mode << ", edit " << edit << ": "
                    << what;
            }
        }
    }
}

// Levels are left out of the comparison, since they are what the option controls. With folding off
// none are written, so a restart point chosen by a level read back from the document would show up
// as a difference.
TEST(MibIncrementalTest, FoldOffChangesNeitherStylesNorRestartPoints) {
    REQUIRE_CORPUS();
    for (const CorpusFile &file : Corpus()) {
        const auto on = mibtest::LexWhole(file.text);
        const auto off = mibtest::LexWhole(file.text, [](MibLexer &lexer) { lexer.fold = false; });
        EXPECT_EQ(off.styles, on.styles) << file.name;
        EXPECT_EQ(off.restartPoints, on.restartPoints) << file.name;
    }
}

// Repeats the comparison on unbalanced text, where definitions, strings and braces are left open
// in ways that real modules seldom show.
TEST(MibIncrementalTest, FoldOffChangesNothingButLevelsInBrokenText) {
    std::mt19937 random(777);
    for (int document = 0; document < 300; document++) {
        const std::string text = TokenSoup(random, 2000 + random() % 2000);
        // Points at any distance, so that every place a point could be is compared.
        const auto on = mibtest::LexWhole(text, [](MibLexer &lexer) { lexer.restarts.restartSpacing = 1; });
        const auto off = mibtest::LexWhole(text, [](MibLexer &lexer) {
            lexer.restarts.restartSpacing = 1;
            lexer.fold = false;
        });
        ASSERT_EQ(off.styles, on.styles) << "document " << document;
        ASSERT_EQ(off.restartPoints, on.restartPoints) << "document " << document;
    }
}

// Guards speed rather than correctness: sparse points would still style properly, but each pass
// would have to begin further back. The figure is an average over the whole corpus, so a single
// sparse module can go unnoticed.
TEST(MibIncrementalTest, RestartPointsAreDenseOnRealModules) {
    REQUIRE_CORPUS();
    size_t bytes = 0;
    size_t points = 0;
    for (const CorpusFile &file : Corpus()) {
        bytes += file.text.size();
        points += mibtest::LexWhole(file.text).restartPoints.size();
    }
    // Both values become doubles to keep the fraction; 500000 bytes with 1000 points give 500.
    // With no points at all the result is infinite and fails the limit, where integer division
    // would be undefined.
    const double spacing = double(bytes) / double(points);
    std::cout << "restart points: " << points << " in " << bytes << " bytes, one per " << spacing
              << " bytes\n";
    EXPECT_LT(spacing, 1000.0);
}

}  // namespace
