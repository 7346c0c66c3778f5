// The colour themes of the terminal and HTML output.
#pragma once

#include <string>

#include "LexerDescriptor.h"

/// Style numbers are below 32; the lexers never write more.
constexpr int32_t styleLimit = 32;

/// A set of colours: for dark or for light backgrounds.
enum class Theme { Dark = 0, Light = 1 };

/// "dark" or "light" as on the command line; false for any other name.
bool ThemeFromName(const std::string &name, Theme &theme);

/// The look of `style` in `theme`.
inline const StyleLook &LookOf(const StyleDescriptor &style, Theme theme) {
    return theme == Theme::Dark ? style.dark : style.light;
}
