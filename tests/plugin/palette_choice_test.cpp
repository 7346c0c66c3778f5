// The palette the DLL writes, from the editor's answers about its theme.
#include <gtest/gtest.h>

#include <cstdio>

#include "PaletteChoice.h"

namespace {

std::string Hex(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof(text), "%06X", unsigned(colour));
    return text;
}

TEST(PaletteChoiceTest, DarkBelowHalfBrightness) {
    const struct {
        int32_t background;
        Palette expected;
    } cases[] = {
        {0xffffff, Palette::Light}, {0xf0f0f0, Palette::Light}, {0x808080, Palette::Light},
        {0xffff00, Palette::Light},  // yellow is bright
        {0x7f7f7f, Palette::Dark},  {0x3f3f3f, Palette::Dark},  {0x22262e, Palette::Dark},
        {0x000000, Palette::Dark},  {0x0000ff, Palette::Dark},  // pure blue is dark
    };
    for (const auto &c : cases)
        EXPECT_EQ(PaletteForBackground(c.background), c.expected) << Hex(uint32_t(c.background));
}

// The answer is a COLORREF, blue in the high byte; 0 is no answer.
TEST(PaletteChoiceTest, FromTheEditorsAnswers) {
    const int32_t light = PaletteBackground(Palette::Light), dark = PaletteBackground(Palette::Dark);
    const struct {
        uint32_t answer;
        bool darkMode;
        Palette palette;
        int32_t background;
    } cases[] = {
        {0x00ffffff, false, Palette::Light, 0xffffff},
        {0x00ffffff, true, Palette::Light, 0xffffff},  // dark menus over a light page
        {0x003f3f3f, true, Palette::Dark, 0x3f3f3f},
        {0x003f3f3f, false, Palette::Dark, 0x3f3f3f},
        {0x002e2622, false, Palette::Dark, 0x22262e},
        {0x00ff0000, false, Palette::Dark, 0x0000ff},  // COLORREF blue
        {0x000000ff, false, Palette::Dark, 0xff0000},  // COLORREF red
        {0x00e0f0ff, false, Palette::Light, 0xfff0e0},
        {0, false, Palette::Light, light},
        {0, true, Palette::Dark, dark},
        {0xff000000, false, Palette::Light, light},  // only the colour bytes count
    };
    for (const auto &c : cases) {
        const PaletteChoice choice = ChoosePalette(c.answer, c.darkMode);
        EXPECT_EQ(choice.palette, c.palette) << Hex(c.answer) << " dark mode " << c.darkMode;
        EXPECT_EQ(choice.background, c.background) << Hex(c.answer) << " dark mode " << c.darkMode;
    }
}

}  // namespace
