// The read-only document that the outline, OID resolution and the checks lex a text copy
// with: the lines, fold levels and styles a lexer reads back must be what an editor answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IDocument.h"
#include "LexRequest.h"
#include "PluginLexer.h"
#include "StyleStream.h"
#include "WholeTextStyles.h"

namespace {

/// Styles each byte with its line number, writes each line's level and reads back the one
/// before, and records what the document answers about lines and styles.
class ProbeLexer : public PluginLexer {
public:
    void DoLex(LexRequest &request) override {
        IDocument *document = request.accessor.document;
        const int32_t length = document->Length();
        request.RestartAt(0);
        for (int32_t position = 0; position <= length; position++) {
            lineOf.push_back(document->LineFromPosition(position));
            if (position < length)
                request.ColourTo(position, lineOf.back());
        }
        request.accessor.Flush();
        for (int32_t line = 0; line <= lineOf.back() + 1; line++) {
            lineStart.push_back(document->LineStart(line));
            document->SetLevel(line, 0x400 + 10 + line);
            readBack.push_back(document->GetLevel(line));
        }
        readBack.push_back(document->GetLevel(-1));
        styleOfLast = length > 0 ? document->StyleAt(length - 1) : -1;
    }

    std::vector<int> lineOf, lineStart, readBack;
    int styleOfLast = -1;
};

struct Kept : StyleSink {
    std::string styles;
    void Styled(int32_t position, const char *written, int32_t length) override {
        EXPECT_EQ(size_t(position), styles.size()) << "styles arrive in order";
        styles.append(written, size_t(length));
    }
};

TEST(StyleStreamTest, LinesLevelsAndStylesAnswerAsTheEditorDoes) {
    // LF, CR LF and a lone CR each end a line; the position between CR and LF is on the CR's.
    const std::string text = "a\nbc\r\nd\re";
    const std::vector<int> lineOf = {0, 0, 1, 1, 1, 1, 2, 2, 3, 3};
    const std::vector<int> lineStart = {0, 2, 6, 8, 9};  // past the last line: the length
    const std::vector<int> readBack = {0x40a, 0x40b, 0x40c, 0x40d, 0x400, 0x400};

    ProbeLexer streamed;
    Kept kept;
    StreamStyles(streamed, text, kept);
    EXPECT_EQ(streamed.lineOf, lineOf);
    EXPECT_EQ(streamed.lineStart, lineStart);
    EXPECT_EQ(streamed.readBack, readBack) << "levels a lexer writes are read back";
    EXPECT_EQ(kept.styles, std::string("\0\0\1\1\1\1\2\2\3", 9));
    EXPECT_EQ(streamed.styleOfLast, 0) << "a sink that keeps no styles answers 0";

    ProbeLexer whole;
    const WholeTextStyles styles = StylesOfWholeText(whole, text);
    EXPECT_EQ(whole.lineOf, lineOf);
    EXPECT_EQ(whole.lineStart, lineStart);
    EXPECT_EQ(whole.readBack, readBack);
    EXPECT_EQ(std::string(styles.styles.begin(), styles.styles.end()), kept.styles);
    EXPECT_EQ(whole.styleOfLast, 3) << "kept styles are read back";
    EXPECT_EQ(styles.lineStarts, std::vector<int32_t>(lineStart.begin(), lineStart.end() - 1));
    EXPECT_EQ(styles.LineOf(5), 1);
}

}  // namespace
