/*
 * Writes a document to the terminal line by line, turning each byte's style number into escape
 * sequences. WriteAnsi first builds one sequence per style through AnsiSequence, then emits a
 * sequence only where the look changes within a line. Colours go out either as 24-bit values or as
 * palette indexes from NearestPaletteColour. An empty entry in the sequence table means the
 * terminal's own look, which is reached by a reset.
 */
#include "AnsiOutput.h"

#include <cstdio>
#include <cstdlib>

#include "LineText.h"

namespace {

const char *const reset = "\x1b[0m";
// Line numbers in a grey that reads on dark and light backgrounds alike.
const char *const numberColour = "\x1b[0;38;5;244m";

int Red(int32_t rgb) {
    return (rgb >> 16) & 0xff;
}
int Green(int32_t rgb) {
    return (rgb >> 8) & 0xff;
}
int Blue(int32_t rgb) {
    return rgb & 0xff;
}

int Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// The six intensities of each axis of the palette's colour cube.
const int cubeLevels[6] = {0, 95, 135, 175, 215, 255};

int NearestCubeLevel(int value) {
    // The strict comparison keeps the lower level on a tie: 115 lies 20 from both 95 and 135 and
    // gives 95.
    int best = 0;
    for (int i = 1; i < 6; i++) {
        if (std::abs(cubeLevels[i] - value) < std::abs(cubeLevels[best] - value))
            best = i;
    }
    return best;
}

void AppendColour(std::string &sequence, int selector, int32_t rgb, bool trueColour) {
    // The longest part, such as ";48;2;255;255;255", has 17 characters, because the masks hold
    // each channel to 0..255.
    char part[32];
    if (trueColour)
        std::snprintf(part, sizeof(part), ";%d;2;%d;%d;%d", selector, Red(rgb), Green(rgb), Blue(rgb));
    else
        std::snprintf(part, sizeof(part), ";%d;5;%d", selector, NearestPaletteColour(rgb));
    sequence += part;
}

}  // namespace

int NearestPaletteColour(int32_t rgb) {
    const int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
    const int cr = NearestCubeLevel(r), cg = NearestCubeLevel(g), cb = NearestCubeLevel(b);
    // Cube entries follow the 16 basic colours, with red changing slowest and blue fastest.
    const int cubeIndex = 16 + 36 * cr + 6 * cg + cb;
    const int cubeDistance = Distance(r, g, b, cubeLevels[cr], cubeLevels[cg], cubeLevels[cb]);
    // The grey ramp 232..255 runs from 8 to 238 in steps of 10.
    const int average = (r + g + b) / 3;
    // Adding 5 rounds to the nearest step. For 0x808080 the average is 128, the step 12 and the
    // grey 128, an exact match. The cube's best is 135 per channel at distance 147, so the result
    // is 232 + 12 = 244.
    int step = (average - 8 + 5) / 10;
    step = step < 0 ? 0 : (step > 23 ? 23 : step);
    const int grey = 8 + 10 * step;
    // A tie goes to the cube. White matches cube entry 231 exactly, while the ramp stops at 238.
    return Distance(r, g, b, grey, grey, grey) < cubeDistance ? 232 + step : cubeIndex;
}

std::string AnsiSequence(const StyleDescriptor &style, const AnsiSettings &settings) {
    const StyleLook &look = LookOf(style, settings.theme);
    // The leading 0 clears the previous look, so bold or a background does not carry over into the
    // next style. Bold red in 24-bit colour becomes "\x1b[0;1;38;2;255;0;0m".
    std::string sequence = "\x1b[0";
    if (style.attributes & AttributeBold)
        sequence += ";1";
    if (style.attributes & AttributeItalic)
        sequence += ";3";
    if (style.attributes & AttributeUnderline)
        sequence += ";4";
    if (look.foreground != noColour)
        AppendColour(sequence, 38, look.foreground, settings.trueColour);
    if (look.background != noColour)
        AppendColour(sequence, 48, look.background, settings.trueColour);
    return sequence + "m";
}

void WriteAnsi(Output &out, const MemoryDocument &document, const LexerDescriptor &lexer,
               const AnsiSettings &settings, ProgressLine &progress) {
    const std::string &text = document.Text();
    const std::vector<char> &styles = document.Styles();
    // Sequences by style number, built once; a style the lexer never writes looks default.
    std::string sequences[styleLimit];
    if (settings.colour) {
        for (int32_t number = 0; number < styleLimit; number++) {
            const StyleDescriptor *style = lexer.Style(number);
            // Style 0 is left empty even if the lexer describes it, so plain text keeps the
            // terminal's own colours.
            sequences[number] = style && number != 0 ? AnsiSequence(*style, settings) : std::string();
        }
    }
    const int32_t lines = VisibleLineCount(document);
    const int width = int(std::to_string(lines).size());
    char number[32];
    for (int32_t line = 0; line < lines; line++) {
        const LineSpan span = LineAt(document, line);
        progress.Update(span.start);
        if (settings.lineNumbers) {
            if (settings.colour)
                out.Write(numberColour, std::char_traits<char>::length(numberColour));
            std::snprintf(number, sizeof(number), "%*d  ", width, line + 1);
            out.Write(number, std::char_traits<char>::length(number));
            if (settings.colour)
                out.Write(reset, std::char_traits<char>::length(reset));
        }
        if (!settings.colour) {
            out.Write(text.data() + span.start, size_t(span.end - span.start));
            continue;
        }
        int current = 0;  // the look in force: style 0 is the terminal's own
        for (int32_t position = span.start; position < span.textEnd;) {
            int style = static_cast<unsigned char>(styles[size_t(position)]);
            // The range test must come first, since a style byte can exceed the table.
            if (style >= styleLimit || sequences[style].empty())
                style = 0;
            int32_t runEnd = position + 1;
            while (runEnd < span.textEnd) {
                int next = static_cast<unsigned char>(styles[size_t(runEnd)]);
                // The same folding to 0 as above lets neighbouring bytes with different styles but
                // no look of their own form one run.
                if (next >= styleLimit || sequences[next].empty())
                    next = 0;
                if (next != style)
                    break;
                runEnd++;
            }
            if (style != current) {
                if (style == 0)
                    out.Write(reset, std::char_traits<char>::length(reset));
                else
                    out.Write(sequences[style]);
                current = style;
            }
            out.Write(text.data() + position, size_t(runEnd - position));
            position = runEnd;
        }
        // The reset goes out before the line end, so a background colour does not spill over the
        // rest of the row. It also makes it right for the next line to start with current at 0.
        if (current != 0)
            out.Write(reset, std::char_traits<char>::length(reset));
        out.Write(text.data() + span.textEnd, size_t(span.end - span.textEnd));
    }
}
