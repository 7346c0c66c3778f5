/*
 * Builds the editor's configuration as one string from the lexer descriptors and a palette.
 * ConfigurationXml settles the background, then walks lexerList twice, first for the language
 * entries, then for the styles. Each style's colours come from ColoursOf and reach the text
 * through StyleLines. The functions keep no state between calls, and the ones that build entries
 * return whole lines with their line end, so their results can simply be appended.
 */
#include "ConfigurationXml.h"

#include <cstdio>

#include "LexerList.h"

namespace {

/// Text and code background of our own themes, those of the command's HTML page.
struct PaletteColours {
    int32_t foreground;
    int32_t background;
};
constexpr PaletteColours lightColours = {0x24292e, 0xffffff};
constexpr PaletteColours darkColours = {0xd7dae0, 0x22262e};

const PaletteColours &PaletteColoursOf(Palette palette) {
    return palette == Palette::Dark ? darkColours : lightColours;
}

// The editor's own files end lines as Windows does.
const char lineEnd[] = "\r\n";

/// `text` with the five characters that XML reserves written as references.
std::string Escaped(const char *text) {
    std::string escaped;
    // A single pass over the source, so the ampersand of a reference just added is not escaped
    // again: "a&<" gives "a&amp;&lt;".
    for (const char *p = text; *p; p++) {
        switch (*p) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += *p;
        }
    }
    return escaped;
}

/// `text` fit for the inside of a comment, which must not hold "--".
std::string Commented(const char *text) {
    std::string commented;
    for (const char *p = text; *p; p++) {
        commented += *p;
        // Looks one character ahead, at most at the terminator. "a--b" becomes "a- -b" and "---"
        // becomes "- - -"; a hyphen at the very end is parted from the closing mark by the space
        // StyleLines puts there.
        if (*p == '-' && p[1] == '-')
            commented += ' ';
    }
    return commented;
}

std::string Hex(int32_t colour) {
    char text[8];
    // The mask keeps the result at exactly six digits, which with the terminator fit the buffer;
    // 0x00ff gives "0000FF". It would also turn noColour into an ordinary-looking colour, so
    // callers resolve that first.
    std::snprintf(text, sizeof(text), "%06X", unsigned(colour) & 0xFFFFFFu);
    return text;
}

/// The status text, ASCII by construction, as the Style Configurator's description.
std::string Narrow(const char16_t *text) {
    std::string narrow;
    for (const char16_t *p = text; *p; p++)
        narrow += *p < 0x80 ? char(*p) : '?';
    return narrow;
}

std::string Joined(const char *const *words) {
    std::string joined;
    // The list must end with a null pointer; an empty list gives an empty string.
    for (const char *const *word = words; *word; word++) {
        if (!joined.empty())
            joined += ' ';
        joined += *word;
    }
    return joined;
}

}  // namespace

const char *LineEnd() {
    return lineEnd;
}

// Compares addresses, so a copy of make's descriptor would get noTabSettings.
int32_t TabSettingsOf(const LexerDescriptor &lexer) {
    // make takes a recipe line only after a tab; shown as wide as make's own messages and
    // terminals show it.
    return &lexer == &make::descriptor ? 8 : noTabSettings;
}

// Foreground and background fall back separately: a missing foreground takes the palette's text
// colour, a missing background the caller's `background`, not the palette's. A caller must
// therefore not pass noColour.
StyleColours ColoursOf(const StyleDescriptor &style, Palette palette, int32_t background) {
    const PaletteColours &colours = PaletteColoursOf(palette);
    const StyleLook &look = palette == Palette::Dark ? style.dark : style.light;
    return {look.foreground != noColour ? look.foreground : colours.foreground,
            look.background != noColour ? look.background : background};
}

std::string WrittenRecord(StyleColours colours) {
    return "fg=" + Hex(colours.foreground) + " bg=" + Hex(colours.background);
}

std::string LanguageLine(const LexerDescriptor &lexer) {
    std::string line = "        <Language name=\"" + Escaped(lexer.name) + "\" ext=\"" +
                       Escaped(Joined(lexer.extensions).c_str()) + "\" commentLine=\"" +
                       Escaped(lexer.lineComment) + "\" commentStart=\"\" commentEnd=\"\"";
    if (TabSettingsOf(lexer) != noTabSettings)
        line += " tabSettings=\"" + std::to_string(TabSettingsOf(lexer)) + "\"";
    return line + " />" + lineEnd;
}

std::string StyleLines(const StyleDescriptor &style, Palette palette, int32_t background) {
    // Computed once for both the colour attributes and the record, which must agree for the
    // colours to count as unchanged.
    const StyleColours colours = ColoursOf(style, palette, background);
    // Only the low three bits of the attributes reach fontStyle, so 9 is written as 1.
    return "            <!-- " + Commented(style.description) + " -->" + lineEnd +
           "            <WordsStyle name=\"" + Escaped(style.name) + "\" styleID=\"" +
           std::to_string(style.number) + "\" fgColor=\"" + Hex(colours.foreground) + "\" bgColor=\"" +
           Hex(colours.background) + "\" fontName=\"\" fontStyle=\"" + std::to_string(style.attributes & 7) +
           "\" fontSize=\"\" written=\"" + WrittenRecord(colours) + "\" />" + lineEnd;
}

std::string LexerTypeLines(const LexerDescriptor &lexer, Palette palette, int32_t background) {
    std::string lines = "        <LexerType name=\"" + Escaped(lexer.name) + "\" desc=\"" +
                        Escaped(Narrow(lexer.statusText).c_str()) + "\" excluded=\"no\">" + lineEnd;
    for (int32_t number = 0; number < lexer.styleCount; number++) {
        // Style numbers may have gaps: styleCount bounds the numbers, and one without a descriptor
        // is skipped.
        if (const StyleDescriptor *style = lexer.Style(number))
            lines += StyleLines(*style, palette, background);
    }
    return lines + "        </LexerType>" + lineEnd;
}

std::string ConfigurationXml(Palette palette, int32_t background) {
    // Must come before the loops, since ColoursOf passes the background on as it is.
    if (background == noColour)
        background = PaletteColoursOf(palette).background;
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + lineEnd;
    xml +=
        std::string(
            "<!-- tintworks: the Make and Mib lexers. The Style Configurator keeps its changes here. -->") +
        lineEnd +
        "<!-- A style's \"written\" holds the colours tintworks gave it: a colour that still equals it "
        "follows "
        "the editor's theme, a colour you changed stays yours. -->" +
        lineEnd;
    xml += std::string("<NotepadPlus>") + lineEnd + "    <Languages>" + lineEnd;
    for (int32_t i = 0; i < lexerCount; i++)
        xml += LanguageLine(*lexerList[i]);
    xml += std::string("    </Languages>") + lineEnd + "    <LexerStyles>" + lineEnd;
    for (int32_t i = 0; i < lexerCount; i++)
        xml += LexerTypeLines(*lexerList[i], palette, background);
    xml += std::string("    </LexerStyles>") + lineEnd + "</NotepadPlus>" + lineEnd;
    return xml;
}

int32_t PaletteBackground(Palette palette) {
    return PaletteColoursOf(palette).background;
}
