// What the package says about one lexer outside its passes: its catalogue row, its styles
// with their names and colours, the files it is for and how they comment. Every table that
// a host, the command or a test needs is read from these descriptions.
#pragma once

#include <cstdint>

#include "ILexer.h"
#include "Outline.h"

/// A colour as 0xRRGGBB, or noColour for the host's default.
constexpr int32_t noColour = -1;

/// How a style looks in one theme.
struct StyleLook {
    int32_t foreground;
    int32_t background;
};

/// Text attributes of a style, the same in every theme.
enum StyleAttribute : uint8_t { AttributeBold = 1, AttributeItalic = 2, AttributeUnderline = 4 };

/// One style number of a lexer. A number the lexer never writes has null texts.
struct StyleDescriptor {
    int32_t number;
    const char *name;         // stable, "make.target"-like: hosts keep settings under it
    const char *className;    // kebab case, "target": the command's listings and HTML classes
    const char *tags;         // space-separated, most general first
    const char *description;  // what the style shows
    uint8_t attributes;       // StyleAttribute bits
    StyleLook dark;           // for dark backgrounds
    StyleLook light;          // for light backgrounds

    bool Written() const { return name != nullptr; }
};

/// One lexer of the package.
struct LexerDescriptor {
    const char *name;            // the catalogue name, "Make"
    const char16_t *statusText;  // the catalogue's status text
    ILexer *(*create)();         // a new lexer object, or null when memory ran out
    /// Every number from 0 to the last style written, indexed by number.
    const StyleDescriptor *styles;
    int32_t styleCount;
    /// File names that are the lexer's whatever their folder, matched byte for byte.
    const char *const *fileNames;
    /// File-name extensions without the dot, matched in any case; also what editors list.
    const char *const *extensions;
    /// Parts of a file name that mark the lexer's files, matched byte for byte.
    const char *const *nameParts;
    const char *lineComment;  // what starts a comment to the line's end
    /// The deepest fold depth written: the number above the level base.
    int32_t foldDepthLimit;
    /// What its files are called in a sentence, plural: "Makefiles".
    const char *filesCalled;
    /// What a document of the lexer's defines; null for a lexer without an outline.
    OutlineFunction outline = nullptr;

    /// The style `number`, or null when the lexer does not write it.
    const StyleDescriptor *Style(int number) const {
        return number >= 0 && number < styleCount && styles[number].Written() ? &styles[number] : nullptr;
    }
};

/// Whether every row holds the number of its index, as LexerDescriptor::Style relies on.
constexpr bool StylesInOrder(const StyleDescriptor *styles, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        if (styles[i].number != i)
            return false;
    }
    return true;
}
