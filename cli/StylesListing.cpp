/*
 * Writes the listing in one pass over the lines, cutting the bytes of each line into runs of equal
 * style. A run stops at the end of its line even if the style goes on, so the lengths in a row add
 * up to the line's byte count.
 */
#include "StylesListing.h"

#include <cstdio>

#include "DisplayName.h"
#include "LineText.h"

void WriteStylesListing(Output &out, const MemoryDocument &document, const std::string &name,
                        const LexerDescriptor &lexer, ProgressLine &progress) {
    const std::vector<char> &styles = document.Styles();
    const std::vector<int32_t> &levels = document.Levels();
    const int32_t lines = document.LineCount();
    char number[48];
    out.Write("# tintworks styles: " + DisplayName(name) + " lexer=" + CommandName(lexer) +
              " bytes=" + std::to_string(document.Length()) + " lines=" + std::to_string(lines) + "\n");
    for (int32_t line = 0; line < lines; line++) {
        const LineSpan span = LineAt(document, line);
        progress.Update(span.start);
        std::snprintf(number, sizeof(number), "%d %04x", line + 1, unsigned(levels[size_t(line)]));
        out.Write(number, std::char_traits<char>::length(number));
        // Two bytes of style 0 and one of style 5 print as " 0:2 5:1"; an empty span prints no
        // runs.
        for (int32_t position = span.start; position < span.end;) {
            // Unsigned, or a style above 127 could turn negative and print as a huge number.
            const unsigned char style = static_cast<unsigned char>(styles[size_t(position)]);
            int32_t runEnd = position + 1;
            while (runEnd < span.end && static_cast<unsigned char>(styles[size_t(runEnd)]) == style)
                runEnd++;
            std::snprintf(number, sizeof(number), " %u:%d", unsigned(style), runEnd - position);
            out.Write(number, std::char_traits<char>::length(number));
            position = runEnd;
        }
        out.Put('\n');
    }
}
