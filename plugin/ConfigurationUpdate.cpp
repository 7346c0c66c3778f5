#include "ConfigurationUpdate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ConfigurationXml.h"
#include "LexerList.h"

namespace {

/// One attribute of a tag, its value as written (our values hold no references).
struct Attribute {
    std::string name;
    size_t valueStart;
    size_t valueEnd;
    std::string value;
};

/// One start, end or empty-element tag.
struct Tag {
    size_t start;  // the '<'
    size_t end;    // after the '>'
    std::string name;
    bool closing;
    bool empty;  // "/>"
    std::vector<Attribute> attributes;

    const Attribute *Find(const char *attribute) const {
        for (const Attribute &a : attributes) {
            if (a.name == attribute)
                return &a;
        }
        return nullptr;
    }
    /// Where an added attribute goes: before "/>" or ">".
    size_t AttributeEnd() const { return end - (empty ? 2 : 1); }
    /// The text that adds an attribute at AttributeEnd, spaced as the tag is.
    std::string Added(const std::string &text, const std::string &attribute, const std::string &value) const {
        const char before = text[AttributeEnd() - 1];
        const std::string added = attribute + "=\"" + value + "\"";
        return before == ' ' || before == '\t' ? added + " " : " " + added;
    }
};

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

bool IsNameByte(char ch) {
    return !IsBlank(ch) && ch != '=' && ch != '>' && ch != '/' && ch != '<' && ch != '"' && ch != '\'';
}

/// Every tag of `text` outside comments, declarations and processing instructions; false
/// when the text is not well enough formed to edit.
bool ReadTags(const std::string &text, std::vector<Tag> &tags) {
    size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string::npos)
            return true;
        if (text.compare(at, 4, "<!--") == 0) {
            const size_t end = text.find("-->", at + 4);
            if (end == std::string::npos)
                return false;
            at = end + 3;
            continue;
        }
        if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            const size_t end = text.find('>', at);
            if (end == std::string::npos)
                return false;
            at = end + 1;
            continue;
        }
        Tag tag{at, 0, std::string(), false, false, {}};
        size_t p = at + 1;
        if (p < text.size() && text[p] == '/') {
            tag.closing = true;
            p++;
        }
        const size_t nameStart = p;
        while (p < text.size() && IsNameByte(text[p]))
            p++;
        tag.name = text.substr(nameStart, p - nameStart);
        if (tag.name.empty())
            return false;
        for (;;) {
            while (p < text.size() && IsBlank(text[p]))
                p++;
            if (p >= text.size())
                return false;
            if (text[p] == '>') {
                tag.end = p + 1;
                break;
            }
            if (text.compare(p, 2, "/>") == 0) {
                tag.empty = true;
                tag.end = p + 2;
                break;
            }
            const size_t attributeStart = p;
            while (p < text.size() && IsNameByte(text[p]))
                p++;
            Attribute attribute{text.substr(attributeStart, p - attributeStart), 0, 0, std::string()};
            while (p < text.size() && IsBlank(text[p]))
                p++;
            if (attribute.name.empty() || p >= text.size() || text[p] != '=')
                return false;
            p++;
            while (p < text.size() && IsBlank(text[p]))
                p++;
            if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
                return false;
            const size_t close = text.find(text[p], p + 1);
            if (close == std::string::npos)
                return false;
            attribute.valueStart = p + 1;
            attribute.valueEnd = close;
            attribute.value = text.substr(p + 1, close - p - 1);
            tag.attributes.push_back(attribute);
            p = close + 1;
        }
        tags.push_back(tag);
        at = tag.end;
    }
}

/// A colour attribute's value, or noColour when it is not six hex digits.
int32_t ColourValue(const std::string &value) {
    if (value.size() != 6)
        return noColour;
    int32_t colour = 0;
    for (char ch : value) {
        const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                          : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                   : -1;
        if (digit < 0)
            return noColour;
        colour = colour * 16 + digit;
    }
    return colour;
}

std::string Hex(int32_t colour) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex(6, '0');
    for (int i = 5; i >= 0; i--, colour >>= 4)
        hex[size_t(i)] = digits[colour & 0xF];
    return hex;
}

/// The colours of a `written` record, noColour for what it does not hold.
StyleColours RecordedColours(const std::string &record) {
    StyleColours colours = {noColour, noColour};
    const size_t fg = record.find("fg="), bg = record.find("bg=");
    if (fg != std::string::npos)
        colours.foreground = ColourValue(record.substr(fg + 3, 6));
    if (bg != std::string::npos)
        colours.background = ColourValue(record.substr(bg + 3, 6));
    return colours;
}

/// A change of the text: `length` bytes at `at` become `replacement`.
struct Edit {
    size_t at;
    size_t length;
    std::string replacement;
};

/// Where a line for an element goes before `tag`: the start of its line when only blanks
/// stand before it there, else the tag itself.
size_t LineStartBefore(const std::string &text, const Tag &tag) {
    size_t at = tag.start;
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t'))
        at--;
    return at == 0 || text[at - 1] == '\n' ? at : tag.start;
}

/// One of our LexerType elements while it is read.
struct OpenLexerType {
    const LexerDescriptor *lexer = nullptr;
    std::vector<bool> listed;      // by style number
    std::vector<size_t> listedAt;  // where a listed style's lines begin, by style number
    int32_t defaultBackground = noColour;
};

class Updater {
public:
    Updater(const std::string &text, const PaletteChoice *theme) : text(text), theme(theme) {}

    std::string Run() {
        std::vector<Tag> tags;
        if (!ReadTags(text, tags))
            return text;
        bool root = false;
        for (const Tag &tag : tags)
            root = root || (!tag.closing && tag.name == "NotepadPlus");
        if (!root)
            return text;
        fileBackground = FileBackground(tags);
        std::vector<bool> languages(size_t(lexerCount), false), lexerTypes(size_t(lexerCount), false);
        OpenLexerType open;
        for (const Tag &tag : tags) {
            if (!tag.closing && tag.name == "Language") {
                OnLanguage(tag, languages);
            } else if (tag.closing && tag.name == "Languages") {
                for (int32_t i = 0; i < lexerCount; i++) {
                    if (!languages[size_t(i)])
                        Insert(LineStartBefore(text, tag), LanguageLine(*lexerList[i]));
                }
                std::fill(languages.begin(), languages.end(), true);
            } else if (!tag.closing && tag.name == "LexerType") {
                open = OpenLexerType();
                const Attribute *name = tag.Find("name");
                open.lexer = name ? FindLexer(name->value.c_str()) : nullptr;
                if (open.lexer) {
                    open.listed.assign(size_t(open.lexer->styleCount), false);
                    open.listedAt.assign(size_t(open.lexer->styleCount), 0);
                    open.defaultBackground = DefaultBackground(tags, tag);
                    lexerTypes[size_t(IndexOf(*open.lexer))] = true;
                }
                if (tag.empty)
                    open = OpenLexerType();
            } else if (!tag.closing && tag.name == "WordsStyle" && open.lexer) {
                OnStyle(tag, open);
            } else if (tag.closing && tag.name == "LexerType" && open.lexer) {
                for (int32_t number = 0; number < open.lexer->styleCount; number++) {
                    const StyleDescriptor *style = open.lexer->Style(number);
                    if (style && !open.listed[size_t(number)])
                        Insert(PlaceOfStyle(open, number, LineStartBefore(text, tag)),
                               StyleLines(*style, Added().palette, Added().background));
                }
                open = OpenLexerType();
            } else if (tag.closing && tag.name == "LexerStyles") {
                for (int32_t i = 0; i < lexerCount; i++) {
                    if (!lexerTypes[size_t(i)])
                        Insert(LineStartBefore(text, tag),
                               LexerTypeLines(*lexerList[i], Added().palette, Added().background));
                }
                std::fill(lexerTypes.begin(), lexerTypes.end(), true);
            }
        }
        return Applied();
    }

private:
    static int32_t IndexOf(const LexerDescriptor &lexer) {
        for (int32_t i = 0; i < lexerCount; i++) {
            if (lexerList[i] == &lexer)
                return i;
        }
        return 0;
    }

    /// The background of style 0 in the LexerType that `typeTag` starts, or noColour.
    static int32_t DefaultBackground(const std::vector<Tag> &tags, const Tag &typeTag) {
        for (const Tag *tag = &typeTag + 1; tag < tags.data() + tags.size(); tag++) {
            if (tag->name == "LexerType")
                break;
            const Attribute *id = tag->Find("styleID"), *back = tag->Find("bgColor");
            if (tag->name == "WordsStyle" && id && back && id->value == "0")
                return ColourValue(back->value);
        }
        return noColour;
    }

    /// The default background of the first of our lexers in the file: the theme the file
    /// was written for, when the editor does not say its own.
    static int32_t FileBackground(const std::vector<Tag> &tags) {
        for (const Tag &tag : tags) {
            const Attribute *name = tag.Find("name");
            if (!tag.closing && tag.name == "LexerType" && name && FindLexer(name->value.c_str())) {
                const int32_t background = DefaultBackground(tags, tag);
                if (background != noColour)
                    return background;
            }
        }
        return noColour;
    }

    /// The palette of what is added.
    PaletteChoice Added() const {
        if (theme)
            return *theme;
        if (fileBackground != noColour)
            return {PaletteForBackground(fileBackground), fileBackground};
        return {Palette::Light, PaletteBackground(Palette::Light)};
    }

    void OnLanguage(const Tag &tag, std::vector<bool> &languages) {
        const Attribute *name = tag.Find("name");
        const LexerDescriptor *lexer = name ? FindLexer(name->value.c_str()) : nullptr;
        if (!lexer)
            return;
        languages[size_t(IndexOf(*lexer))] = true;
        // Present in any form, it is the user's (the editor writes -1 for the global setting).
        if (TabSettingsOf(*lexer) != noTabSettings && !tag.Find("tabSettings"))
            Insert(tag.AttributeEnd(), tag.Added(text, "tabSettings", std::to_string(TabSettingsOf(*lexer))));
    }

    /// Whether `colour` is what an earlier version without records wrote: the style's colour in
    /// either palette, the palettes' own backgrounds for a style without one of its own, or the
    /// background the lexer's default style has.
    static bool EarlierOwn(int32_t colour, const StyleDescriptor &style, bool foreground,
                           int32_t defaultBackground) {
        for (Palette palette : {Palette::Light, Palette::Dark}) {
            const StyleColours colours = ColoursOf(style, palette, PaletteBackground(palette));
            if (colour == (foreground ? colours.foreground : colours.background))
                return true;
        }
        return !foreground && colour == defaultBackground && colour != noColour;
    }

    void OnStyle(const Tag &tag, OpenLexerType &open) {
        const Attribute *id = tag.Find("styleID");
        if (!id)
            return;
        char *end = nullptr;
        const long number = std::strtol(id->value.c_str(), &end, 10);
        const StyleDescriptor *style =
            end != id->value.c_str() && *end == '\0' ? open.lexer->Style(int(number)) : nullptr;
        if (!style)
            return;
        open.listed[size_t(number)] = true;
        open.listedAt[size_t(number)] = LinesOfStyle(tag);
        if (!theme)
            return;
        const Attribute *fg = tag.Find("fgColor"), *bg = tag.Find("bgColor"), *record = tag.Find("written");
        const int32_t foreground = fg ? ColourValue(fg->value) : noColour;
        const int32_t background = bg ? ColourValue(bg->value) : noColour;
        const StyleColours recorded =
            record ? RecordedColours(record->value) : StyleColours{noColour, noColour};
        const bool ownForeground = record ? foreground != noColour && foreground == recorded.foreground
                                          : EarlierOwn(foreground, *style, true, open.defaultBackground);
        // The default style's background is the one the others are compared with, so without a
        // record it counts as ours only beside a text colour of ours.
        const bool ownBackground =
            record ? background != noColour && background == recorded.background
                   : EarlierOwn(background, *style, false,
                                number == 0 && !ownForeground ? noColour : open.defaultBackground);
        const StyleColours wanted = ColoursOf(*style, theme->palette, theme->background);
        // The record keeps what we wrote of a colour the user has since changed, so that it
        // stays theirs.
        StyleColours next = {ownForeground ? wanted.foreground
                             : record      ? recorded.foreground
                                           : wanted.foreground,
                             ownBackground ? wanted.background
                             : record      ? recorded.background
                                           : wanted.background};
        if (ownForeground && foreground != wanted.foreground)
            Replace(fg->valueStart, fg->valueEnd, Hex(wanted.foreground));
        if (ownBackground && background != wanted.background)
            Replace(bg->valueStart, bg->valueEnd, Hex(wanted.background));
        const std::string nextRecord = WrittenRecord(next);
        if (record && record->value != nextRecord && (ownForeground || ownBackground))
            Replace(record->valueStart, record->valueEnd, nextRecord);
        else if (!record && (ownForeground || ownBackground))
            Insert(tag.AttributeEnd(), tag.Added(text, "written", nextRecord));
    }

    /// Where the lines of the style that `tag` lists begin: its line, or the comment line
    /// before it.
    size_t LinesOfStyle(const Tag &tag) const {
        const size_t at = LineStartBefore(text, tag);
        if (at == 0 || at == tag.start)
            return at;
        const size_t lineFeed = text.rfind('\n', at - 2 + (at < 2 ? 1 : 0));
        const size_t previous = lineFeed == std::string::npos ? 0 : lineFeed + 1;
        size_t first = previous;
        while (first < at && (text[first] == ' ' || text[first] == '\t'))
            first++;
        const std::string line = text.substr(first, at - first);
        const size_t close = line.rfind("-->");
        const bool comment = line.compare(0, 4, "<!--") == 0 && close != std::string::npos &&
                             line.find_first_not_of("\r\n", close + 3) == std::string::npos;
        return comment ? previous : at;
    }

    /// Where a missing style goes: before the first listed style of a higher number, else at
    /// `end`.
    static size_t PlaceOfStyle(const OpenLexerType &open, int32_t number, size_t end) {
        for (int32_t next = number + 1; next < open.lexer->styleCount; next++) {
            if (open.listed[size_t(next)])
                return open.listedAt[size_t(next)];
        }
        return end;
    }

    void Replace(size_t start, size_t end, const std::string &replacement) {
        edits.push_back({start, end - start, replacement});
    }

    void Insert(size_t at, const std::string &inserted) { edits.push_back({at, 0, inserted}); }

    std::string Applied() {
        if (edits.empty())
            return text;
        // Inserts at the same place keep their order.
        std::stable_sort(edits.begin(), edits.end(),
                         [](const Edit &a, const Edit &b) { return a.at < b.at; });
        std::string updated;
        size_t at = 0;
        for (const Edit &edit : edits) {
            updated.append(text, at, edit.at - at);
            updated += edit.replacement;
            at = edit.at + edit.length;
        }
        updated.append(text, at, std::string::npos);
        return updated;
    }

    const std::string &text;
    const PaletteChoice *theme;
    int32_t fileBackground = noColour;
    std::vector<Edit> edits;
};

}  // namespace

std::string UpdatedConfiguration(const std::string &text, const PaletteChoice *theme) {
    return Updater(text, theme).Run();
}

std::vector<ConfiguredStyle> ConfiguredStyles(const std::string &text) {
    std::vector<ConfiguredStyle> styles;
    std::vector<Tag> tags;
    if (!ReadTags(text, tags))
        return styles;
    const LexerDescriptor *lexer = nullptr;
    for (const Tag &tag : tags) {
        if (tag.name == "LexerType") {
            const Attribute *name = tag.Find("name");
            lexer = !tag.closing && !tag.empty && name ? FindLexer(name->value.c_str()) : nullptr;
            continue;
        }
        const Attribute *id = tag.Find("styleID");
        if (!lexer || tag.closing || tag.name != "WordsStyle" || !id)
            continue;
        char *end = nullptr;
        const long number = std::strtol(id->value.c_str(), &end, 10);
        if (end == id->value.c_str() || *end != '\0' || !lexer->Style(int(number)))
            continue;
        const Attribute *fg = tag.Find("fgColor"), *bg = tag.Find("bgColor");
        styles.push_back({lexer, int32_t(number), fg ? ColourValue(fg->value) : noColour,
                          bg ? ColourValue(bg->value) : noColour});
    }
    return styles;
}
