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

const PaletteColours &ColoursOf(Palette palette) {
    return palette == Palette::Dark ? darkColours : lightColours;
}

// The editor's own files end lines as Windows does.
const char lineEnd[] = "\r\n";

/// `text` with the five characters that XML reserves written as references.
std::string Escaped(const char *text) {
    std::string escaped;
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
        if (*p == '-' && p[1] == '-')
            commented += ' ';
    }
    return commented;
}

std::string Hex(int32_t colour) {
    char text[8];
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
    for (const char *const *word = words; *word; word++) {
        if (!joined.empty())
            joined += ' ';
        joined += *word;
    }
    return joined;
}

void AppendLanguage(std::string &xml, const LexerDescriptor &lexer) {
    xml += "        <Language name=\"" + Escaped(lexer.name) + "\" ext=\"" +
           Escaped(Joined(lexer.extensions).c_str()) + "\" commentLine=\"" + Escaped(lexer.lineComment) +
           "\" commentStart=\"\" commentEnd=\"\" />" + lineEnd;
}

void AppendLexerType(std::string &xml, const LexerDescriptor &lexer, Palette palette, int32_t background) {
    const PaletteColours &colours = ColoursOf(palette);
    xml += "        <LexerType name=\"" + Escaped(lexer.name) + "\" desc=\"" +
           Escaped(Narrow(lexer.statusText).c_str()) + "\" excluded=\"no\">" + lineEnd;
    for (int32_t number = 0; number < lexer.styleCount; number++) {
        const StyleDescriptor *style = lexer.Style(number);
        if (!style)
            continue;
        const StyleLook &look = palette == Palette::Dark ? style->dark : style->light;
        const int32_t foreground = look.foreground != noColour ? look.foreground : colours.foreground;
        const int32_t back = look.background != noColour ? look.background : background;
        xml += "            <!-- " + Commented(style->description) + " -->" + lineEnd;
        xml += "            <WordsStyle name=\"" + Escaped(style->name) + "\" styleID=\"" +
               std::to_string(number) + "\" fgColor=\"" + Hex(foreground) + "\" bgColor=\"" + Hex(back) +
               "\" fontName=\"\" fontStyle=\"" + std::to_string(style->attributes & 7) +
               "\" fontSize=\"\" />" + lineEnd;
    }
    xml += std::string("        </LexerType>") + lineEnd;
}

}  // namespace

std::string ConfigurationXml(Palette palette, int32_t background) {
    if (background == noColour)
        background = ColoursOf(palette).background;
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + lineEnd;
    xml +=
        std::string(
            "<!-- tintworks: the Make and Mib lexers. The Style Configurator keeps its changes here. -->") +
        lineEnd;
    xml += std::string("<NotepadPlus>") + lineEnd + "    <Languages>" + lineEnd;
    for (int32_t i = 0; i < lexerCount; i++)
        AppendLanguage(xml, *lexerList[i]);
    xml += std::string("    </Languages>") + lineEnd + "    <LexerStyles>" + lineEnd;
    for (int32_t i = 0; i < lexerCount; i++)
        AppendLexerType(xml, *lexerList[i], palette, background);
    xml += std::string("    </LexerStyles>") + lineEnd + "</NotepadPlus>" + lineEnd;
    return xml;
}

int32_t PaletteBackground(Palette palette) {
    return ColoursOf(palette).background;
}
