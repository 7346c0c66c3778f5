/*
 * Builds a complete SciTE properties text from the lexer list. After the header and the list of
 * names, each lexer contributes its file patterns, filter, comment prefix, options and styles.
 * Option defaults are asked of a newly created lexer, so they match what the lexer itself reports.
 * If one lexer cannot be made the whole result is empty, and a caller does not receive a partial
 * text.
 */
#include "SciteProperties.h"

#include <cstdio>

#include "LexerList.h"
#include "PluginLexer.h"

namespace {

const char header[] =
    "# The tintworks lexers in SciTE 5 and other hosts that read SciTE properties. Put\n"
    "# libtintworks.so on lexilla.path, import this file from your user properties and load\n"
    "# tintworks.lua from the Lua startup script (see the README).\n"
    "# Written by scripts/update-scite-properties.sh from the lexers' descriptors.\n";

// Changes ASCII letters only, so the generated keys do not depend on the locale.
std::string Lower(const char *text) {
    std::string lower = text;
    for (char &ch : lower) {
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    }
    return lower;
}

/// SciTE has no patterns for parts of names: a module name stands alone or before ".txt".
std::string FilePatterns(const LexerDescriptor &lexer) {
    std::string patterns;
    auto add = [&patterns](const std::string &pattern) {
        patterns += (patterns.empty() ? "" : ";") + pattern;
    };
    // All three lists end with a null pointer. A file name "Makefile", an extension "mak" and a
    // name part "-MIB" would give "Makefile;*.mak;*-MIB;*-MIB.txt".
    for (const char *const *name = lexer.fileNames; *name; name++)
        add(*name);
    for (const char *const *extension = lexer.extensions; *extension; extension++)
        add(std::string("*.") + *extension);
    for (const char *const *part = lexer.nameParts; *part; part++) {
        add(std::string("*") + *part);
        add(std::string("*") + *part + ".txt");
    }
    return patterns;
}

std::string Colour(const char *key, int32_t colour) {
    // Room enough for a four-letter key: "fore:#" with six digits and the terminator takes 13
    // bytes, and 15 even with eight digits. Padding turns 0x80 into "fore:#000080".
    char text[16];
    std::snprintf(text, sizeof(text), "%s:#%06X", key, unsigned(colour));
    return text;
}

/// SciTE's form of a style in the light theme, or empty when it is all default.
std::string StyleValue(const StyleDescriptor &style) {
    std::string value;
    // The comma goes before every part but the first, as in "fore:#000080,bold".
    auto add = [&value](const std::string &part) { value += (value.empty() ? "" : ",") + part; };
    if (style.light.foreground != noColour)
        add(Colour("fore", style.light.foreground));
    if (style.light.background != noColour)
        add(Colour("back", style.light.background));
    if (style.attributes & AttributeBold)
        add("bold");
    if (style.attributes & AttributeItalic)
        add("italics");
    if (style.attributes & AttributeUnderline)
        add("underlined");
    return value;
}

/// The options of a fresh lexer with their defaults; "fold" is SciTE's own setting, and a
/// keyword list stays commented out, since an empty value keeps the built-in list.
bool AppendOptions(std::string &text, const LexerDescriptor &descriptor) {
    ILexer *lexer = descriptor.create();
    if (!lexer)
        return false;
    // OptionValueText is called through PluginLexer, so this cast relies on the factory having
    // made one.
    const PluginLexer *values = static_cast<const PluginLexer *>(lexer);
    std::string settings;
    std::string lists;
    const std::string names = lexer->PropertyNames() ? lexer->PropertyNames() : "";
    std::string::size_type begin = 0;
    // Each name has to end with a line feed: "fold\nx\n" yields "fold" and "x", and text after the
    // last line feed is not read.
    for (std::string::size_type end; (end = names.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string name = names.substr(begin, end - begin);
        std::string value;
        if (name == "fold" || !values->OptionValueText(name.c_str(), value))
            continue;
        // String options are collected apart so that they follow the active settings, and their
        // default value is not written.
        if (lexer->PropertyType(name.c_str()) == PropertyString)
            lists += "#" + name + "=\n";
        else
            settings += name + "=" + value + "\n";
    }
    // The names and values were copied into strings, so the lexer can go before the text is put
    // together.
    lexer->Release();
    text += "\n# " + std::string(descriptor.name) +
            " options with their default values; override them in your user\n";
    text += "# properties. Empty keyword lists keep the lexer's built-in ones.\n";
    text += settings + lists;
    return true;
}

}  // namespace

std::string SciteProperties() {
    std::string text = header;
    std::string names;
    for (int32_t i = 0; i < lexerCount; i++)
        names += (i ? " " : "") + std::string(lexerList[i]->name);
    text += "\n# The lexers tintworks.lua hands options to.\ntintworks.lexers=" + names + "\n";
    for (int32_t i = 0; i < lexerCount; i++) {
        const LexerDescriptor &lexer = *lexerList[i];
        const std::string key = "file.patterns.tintworks." + Lower(lexer.name);
        std::string status;
        // Units outside ASCII become "?", so a surrogate pair gives two of them.
        for (const char16_t *unit = lexer.statusText; *unit; unit++)
            status += char(*unit < 0x80 ? *unit : '?');
        // The patterns are written once under this key, and the lexer and filter lines refer to it
        // as $(key). For "Make" the key is "file.patterns.tintworks.make", while the style keys
        // keep the capital.
        text += "\n" + key + "=" + FilePatterns(lexer) + "\n";
        text += "lexer.$(" + key + ")=" + lexer.name + "\n";
        text += "filter.tintworks." + Lower(lexer.name) + "=" + status + "|$(" + key + ")|\n";
        text += "comment.block." + std::string(lexer.name) + "=" + lexer.lineComment + "\n";
        // Drops everything gathered so far, since an empty text is the sign of failure.
        if (!AppendOptions(text, lexer))
            return std::string();
        text += "\n# " + std::string(lexer.name) + " styles, in the light theme of the tintworks command\n";
        for (int32_t number = 0; number < lexer.styleCount; number++) {
            const StyleDescriptor *style = lexer.Style(number);
            // Numbers without a row are passed over, which leaves gaps in the written style
            // numbers.
            if (!style)
                continue;
            // An all-default style still gets its line, with nothing after the equals sign.
            text += "# " + std::string(style->name) + ": " + style->description + "\n";
            text += "style." + std::string(lexer.name) + "." + std::to_string(number) + "=" +
                    StyleValue(*style) + "\n";
        }
    }
    return text;
}
