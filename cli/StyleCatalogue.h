// The names, descriptions and colours of the styles the two lexers write.
#pragma once

#include <cstdint>

#include "Language.h"

/// How a style looks in one theme: colours as 0xRRGGBB, or noColour for the default.
struct StyleLook {
    int32_t foreground;
    int32_t background;
};

/// Text attributes of a style, the same in every theme.
enum StyleAttribute : uint8_t { AttributeBold = 1, AttributeItalic = 2, AttributeUnderline = 4 };

/// One style a lexer writes: its number as the editor receives it, its name in kebab case
/// (the HTML class is the language prefix, a dash and this name), what it shows, and its
/// looks in the dark and the light theme.
struct StyleInfo {
    int32_t number;
    const char *name;
    const char *text;
    uint8_t attributes;
    StyleLook dark;
    StyleLook light;
};

constexpr int32_t noColour = -1;
/// Style numbers are below 32; the lexers never write more.
constexpr int32_t styleLimit = 32;

/// The styles of a language in ascending number, and how many there are.
const StyleInfo *StylesOf(Language language, int32_t *count);

/// The style `number` of `language`, or null for a number the language does not write.
const StyleInfo *FindStyle(Language language, int32_t number);
