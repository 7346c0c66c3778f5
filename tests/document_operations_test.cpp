// Both lexers need no more of a document than its length, its text, the line of a position,
// the fold levels and styling: a host that serves those eight operations alone gets the
// styles and levels of one that serves them all, whole and paged through in windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "IDocument.h"
#include "LexerList.h"
#include "MemoryDocument.h"
#include "corpus_files.h"

namespace {

/// Serves Length, GetCharRange, LineFromPosition, GetLevel, SetLevel, StartStyling,
/// SetStyleFor and SetStyles; every other operation is counted and answers nonsense.
class EightOperationDocument : public IDocument {
public:
    explicit EightOperationDocument(std::string bytes)
        : text(std::move(bytes)), styles(text.size(), 0), lineStarts{0} {
        for (size_t i = 0; i < text.size(); i++) {
            const bool crBeforeLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            if ((text[i] == '\r' && !crBeforeLf) || text[i] == '\n')
                lineStarts.push_back(int(i + 1));
        }
        levels.assign(lineStarts.size(), 0x400);
    }

    int otherCalls = 0;  // other operations, and requests outside the text or with another mask
    std::string text;
    std::vector<char> styles;
    std::vector<int> levels;

    int TW_METHOD Length() const override { return int(text.size()); }
    void TW_METHOD GetCharRange(char *buffer, int position, int length) const override {
        // The host copies exactly what is asked for: a request past the text is the lexer's fault.
        if (!Inside(position, length)) {
            Other();
            return;
        }
        std::copy_n(text.data() + position, length, buffer);
    }
    int TW_METHOD LineFromPosition(int position) const override {
        return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), std::max(position, 0)) -
                   lineStarts.begin()) -
               1;
    }
    int TW_METHOD GetLevel(int line) const override {
        return line >= 0 && size_t(line) < levels.size() ? levels[size_t(line)] : 0x400;
    }
    int TW_METHOD SetLevel(int line, int level) override {
        if (line >= 0 && size_t(line) < levels.size())
            levels[size_t(line)] = level;
        return 0;
    }
    void TW_METHOD StartStyling(int position, char mask) override {
        if (mask != 31 || !Inside(position, 0))
            Other();
        styling = position;
    }
    bool TW_METHOD SetStyleFor(int length, char style) override {
        if (!Inside(styling, length))
            return Other() != 0;
        std::fill_n(styles.begin() + styling, length, style);
        styling += length;
        return true;
    }
    bool TW_METHOD SetStyles(int length, const char *bytes) override {
        if (!Inside(styling, length))
            return Other() != 0;
        std::copy_n(bytes, length, styles.begin() + styling);
        styling += length;
        return true;
    }

    int TW_METHOD Version() const override { return Other(0); }
    void TW_METHOD SetErrorStatus(int) override { Other(0); }
    char TW_METHOD StyleAt(int) const override { return char(Other(31)); }
    int TW_METHOD LineStart(int) const override { return Other(0); }
    int TW_METHOD SetLineState(int, int) override { return Other(0); }
    int TW_METHOD GetLineState(int) const override { return Other(0); }
    void TW_METHOD DecorationSetCurrentIndicator(int) override { Other(0); }
    void TW_METHOD DecorationFillRange(int, int, int) override { Other(0); }
    void TW_METHOD ChangeLexerState(int, int) override { Other(0); }
    int TW_METHOD CodePage() const override { return Other(0); }
    bool TW_METHOD IsDBCSLeadByte(char) const override { return Other(0) != 0; }
    const char *TW_METHOD BufferPointer() override {
        Other(0);
        return nullptr;
    }
    int TW_METHOD GetLineIndentation(int) override { return Other(0); }

private:
    bool Inside(int position, int length) const {
        return position >= 0 && length >= 0 && int64_t(position) + length <= int64_t(text.size());
    }
    int Other(int answer = 0) const {
        const_cast<EightOperationDocument *>(this)->otherCalls++;
        return answer;
    }
    int styling = 0;
    std::vector<int> lineStarts;
};

/// A word that waits for its definition's next token across many comment lines, in lines
/// ending in LF, CR LF and CR.
std::string WaitingWordModule() {
    std::string text = "WAIT-MIB DEFINITIONS ::= BEGIN\r\nwaiting\n";
    for (int i = 0; i < 300; i++)
        text += std::string("-- comment line ") + std::to_string(i) +
                (i % 3 == 0   ? "\r\n"
                 : i % 3 == 1 ? "\n"
                              : "\r");
    text +=
        "    OBJECT IDENTIFIER ::= { iso 3 }\nnext OBJECT-TYPE\n  SYNTAX INTEGER\n  ::= { waiting 1 }\nEND\n";
    return text;
}

std::string RecipeMakefile() {
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "t" + std::to_string(i) + ": $(SRC" + std::to_string(i) +
                ")\r\n\tcc -o $@ $^ \\\n\t  -O2\n# note\r";
    return text;
}

void ExpectSameAsFullHost(const LexerDescriptor &lexer, const std::string &text, const std::string &label,
                          const char *fold) {
    MemoryDocument reference(text);
    ILexer *whole = lexer.create();
    ASSERT_NE(whole, nullptr);
    whole->PropertySet("fold", fold);
    whole->Lex(0, reference.Length(), 0, &reference);
    whole->Release();

    EightOperationDocument document(text);
    ILexer *paged = lexer.create();
    ASSERT_NE(paged, nullptr);
    paged->PropertySet("fold", fold);
    const int length = document.Length();
    // Paged through as an editor pages, then each window styled again as after a change.
    for (int pass = 0; pass < 2; pass++) {
        for (int start = 0, window = 211; start < length; start += window, window = window % 500 + 97)
            paged->Lex(unsigned(start), std::min(window, length - start), 0, &document);
    }
    paged->Release();

    const std::string what = label + (fold[0] == '1' ? "" : ", fold off");
    EXPECT_EQ(document.otherCalls, 0) << what << ": an operation beyond the eight, or one outside the text";
    EXPECT_TRUE(std::vector<char>(document.styles) == reference.Styles()) << what << ": styles differ";
    // The last line's level is compared too: both hosts give a line the base level at first.
    EXPECT_TRUE(document.levels == reference.Levels()) << what << ": fold levels differ";
}

TEST(DocumentOperations, EightOperationsAreEnoughForEveryLexer) {
    for (const char *fold : {"1", "0"}) {
        ExpectSameAsFullHost(*FindLexer("Mib"), WaitingWordModule(), "Mib, a word waiting among comments",
                             fold);
        ExpectSameAsFullHost(*FindLexer("Make"), RecipeMakefile(), "Make, rules and recipes", fold);
        const std::pair<const char *, const char *> corpusLexers[] = {{"make", "Make"}, {"mib", "Mib"}};
        for (const auto &[folder, name] : corpusLexers) {
            for (const std::string &path : corpustest::CorpusFiles(folder))
                ExpectSameAsFullHost(*FindLexer(name), corpustest::ReadFile(path), path, fold);
        }
    }
}

}  // namespace
