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
