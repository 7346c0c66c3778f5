// Which palette of the configuration file suits the editor, from what it says of its theme.
#pragma once

#include <cstdint>

#include "ConfigurationXml.h"

/// The palette to write and the background its styles take where they have none.
struct PaletteChoice {
    Palette palette;
    int32_t background;  // 0xRRGGBB
};

/// The palette that reads on an editor whose default background is `background` (0xRRGGBB).
Palette PaletteForBackground(int32_t background);

/// From the editor's answers to NPPM_GETEDITORDEFAULTBACKGROUNDCOLOR (a COLORREF,
/// 0x00BBGGRR) and NPPM_ISDARKMODEENABLED: the palette of that background, on it. An
/// answer of 0 is no answer (7.6.6 gives 0 while it loads its plug-ins, before its theme):
/// then the dark palette when dark mode is on, else the light one, each on its own
/// background.
PaletteChoice ChoosePalette(uint32_t backgroundAnswer, bool darkMode);
