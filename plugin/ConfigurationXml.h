// The editor's configuration file for our lexers, tintworks.xml: the languages with their
// extensions and comment markers, and a colour for every style each lexer writes.
#pragma once

#include <cstdint>
#include <string>

#include "LexerDescriptor.h"

/// The colours of the file: for light or for dark editor themes.
enum class Palette { Light, Dark };

/// What the file holds for one palette: each style's colours from the lexer descriptors,
/// on `background` (0xRRGGBB) where a style has none of its own. `background` noColour
/// takes the palette's own background.
std::string ConfigurationXml(Palette palette, int32_t background = noColour);

/// The palette's own background, what a style without a background of its own is given.
int32_t PaletteBackground(Palette palette);

// The pieces of the file, which ConfigurationUpdate adds to a file that lacks them.

/// What ends the file's lines: CR LF, as the editor's own files.
const char *LineEnd();

/// A language's tabSettings (the tab width, 0x80 for spaces) where its files need
/// something of their own, else noTabSettings: the editor's global setting.
constexpr int32_t noTabSettings = -1;
int32_t TabSettingsOf(const LexerDescriptor &lexer);

/// A style's text and background colours (0xRRGGBB) in `palette` on `background`.
struct StyleColours {
    int32_t foreground;
    int32_t background;
};
StyleColours ColoursOf(const StyleDescriptor &style, Palette palette, int32_t background);

/// The value of a style's `written` attribute: the colours the plug-in gave it, so that a
/// later start tells them from colours the user chose ("fg=24292E bg=FFFFFF").
std::string WrittenRecord(StyleColours colours);

/// The language's Languages entry, one line.
std::string LanguageLine(const LexerDescriptor &lexer);
/// A style's WordsStyle entry after a comment with its description, two lines.
std::string StyleLines(const StyleDescriptor &style, Palette palette, int32_t background);
/// The lexer's LexerType element with all its styles.
std::string LexerTypeLines(const LexerDescriptor &lexer, Palette palette, int32_t background);
