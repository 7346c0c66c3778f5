/*
 * Picks the dark or light palette by weighing the brightness of the editor's background, or by the
 * dark mode flag when no background is given.
 */
#include "PaletteChoice.h"

Palette PaletteForBackground(int32_t background) {
    const int32_t red = (background >> 16) & 0xFF, green = (background >> 8) & 0xFF, blue = background & 0xFF;
    // Perceived brightness, 0 to 255000.
    const int32_t brightness = 299 * red + 587 * green + 114 * blue;
    // The weights add up to 1000: grey 127 gives 127000 and is dark, grey 128 gives 128000 and is
    // light.
    return brightness < 128000 ? Palette::Dark : Palette::Light;
}

PaletteChoice ChoosePalette(uint32_t backgroundAnswer, bool darkMode) {
    const uint32_t colour = backgroundAnswer & 0xFFFFFF;
    if (colour == 0) {
        const Palette palette = darkMode ? Palette::Dark : Palette::Light;
        return {palette, PaletteBackground(palette)};
    }
    // Red and blue change places: 0x112233 becomes 0x332211.
    const int32_t background = int32_t((colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16));
    return {PaletteForBackground(background), background};
}
