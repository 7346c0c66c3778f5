// An existing tintworks.xml brought to the editor's current theme and to what this version
// writes, keeping every colour and setting the user chose.
#pragma once

#include <string>
#include <vector>

#include "PaletteChoice.h"

/// The file `text` with
/// - each style colour that still holds what the plug-in wrote (its style's `written`
///   record; in a file of an earlier version without records, a colour of either palette or
///   of the lexer's default style) set to `theme`'s palette on its background, and the record
///   to match;
/// - the languages, styles and language attributes (tabSettings) that this version writes and
///   the file lacks added, in `theme`'s palette.
/// Colours the user changed, and attributes the file has, stay. `theme` null: the theme is
/// unknown; colours stay, and what is added takes the palette of the file's default style.
/// Text that does not read as the editor's XML comes back unchanged.
std::string UpdatedConfiguration(const std::string &text, const PaletteChoice *theme);

/// One style of our lexers as a file gives it.
struct ConfiguredStyle {
    const LexerDescriptor *lexer;
    int32_t number;
    int32_t foreground;  // 0xRRGGBB, or noColour when the file has none
    int32_t background;
};

/// Every style of our lexers that the file `text` lists; none when it does not read.
std::vector<ConfiguredStyle> ConfiguredStyles(const std::string &text);
