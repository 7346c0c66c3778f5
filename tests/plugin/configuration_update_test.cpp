// An existing tintworks.xml brought to the editor's theme: what the plug-in wrote follows it,
// what the user changed stays, what a later version adds is added.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ConfigurationUpdate.h"
#include "ConfigurationXml.h"
#include "LexerList.h"

namespace {

const PaletteChoice lightTheme = {Palette::Light, 0xffffff};
const PaletteChoice darkTheme = {Palette::Dark, 0x3f3f3f};
const PaletteChoice otherDarkTheme = {Palette::Dark, 0x1e1e1e};

std::string Written(const PaletteChoice &theme) {
    return ConfigurationXml(theme.palette, theme.background);
}

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

/// The attributes of the WordsStyle named `name`.
std::string StyleTag(const std::string &text, const std::string &name) {
    const size_t at = text.find("<WordsStyle name=\"" + name + "\"");
    return at == std::string::npos ? std::string() : text.substr(at, text.find("/>", at) - at);
}

std::string Attribute(const std::string &tag, const std::string &name) {
    std::smatch match;
    return std::regex_search(tag, match, std::regex(" " + name + "=\"([^\"]*)\"")) ? match[1].str()
                                                                                   : std::string();
}

/// The file as an earlier version wrote it: no records, no tab settings.
std::string Earlier(const std::string &text) {
    return std::regex_replace(std::regex_replace(text, std::regex(" written=\"[^\"]*\""), ""),
                              std::regex(" tabSettings=\"[^\"]*\""), "");
}

TEST(ConfigurationUpdateTest, OurColoursFollowEveryThemeChange) {
    const PaletteChoice themes[] = {lightTheme, darkTheme, otherDarkTheme, lightTheme, otherDarkTheme};
    std::string file = Written(lightTheme);
    for (const PaletteChoice &theme : themes) {
        file = UpdatedConfiguration(file, &theme);
        EXPECT_EQ(file, Written(theme)) << std::hex << theme.background;
        // Nothing more to do for the same theme.
        EXPECT_EQ(UpdatedConfiguration(file, &theme), file);
    }
}

// A colour changed in the Style Configurator stays through every switch; the other colour of
// the same style still follows.
TEST(ConfigurationUpdateTest, ColoursTheUserChangedStay) {
    const std::string light = Written(lightTheme);
    const std::string keyword = StyleTag(light, "make.directive");
    ASSERT_FALSE(keyword.empty());
    const std::string userForeground = Replaced(
        light, keyword, Replaced(keyword, "fgColor=\"" + Attribute(keyword, "fgColor"), "fgColor=\"FF0000"));
    std::string file = userForeground;
    for (const PaletteChoice &theme : {darkTheme, lightTheme, otherDarkTheme}) {
        file = UpdatedConfiguration(file, &theme);
        const std::string tag = StyleTag(file, "make.directive");
        EXPECT_EQ(Attribute(tag, "fgColor"), "FF0000");
        EXPECT_EQ(Attribute(tag, "bgColor"),
                  Attribute(StyleTag(Written(theme), "make.directive"), "bgColor"));
        // Every other style is as the theme has it.
        EXPECT_EQ(Replaced(file, tag, StyleTag(Written(theme), "make.directive")), Written(theme));
    }

    const std::string comment = StyleTag(light, "mib.comment");
    const std::string userBackground =
        Replaced(light, comment, Replaced(comment, "bgColor=\"FFFFFF", "bgColor=\"FFFFE0"));
    file = UpdatedConfiguration(userBackground, &darkTheme);
    EXPECT_EQ(Attribute(StyleTag(file, "mib.comment"), "bgColor"), "FFFFE0");
    EXPECT_EQ(Attribute(StyleTag(file, "mib.comment"), "fgColor"),
              Attribute(StyleTag(Written(darkTheme), "mib.comment"), "fgColor"));
}

// A file of 1.0.0.0 has no records: colours of either palette, or the default style's
// background, are ours; it gets records and the tab settings.
TEST(ConfigurationUpdateTest, FilesOfEarlierVersionsAreRecognised) {
    const struct {
        PaletteChoice from;
        PaletteChoice to;
    } cases[] = {
        {lightTheme, darkTheme},
        {{Palette::Dark, 0x22262e}, darkTheme},  // the zip's dark palette
        {darkTheme, lightTheme},                 // written by the DLL on a 3F3F3F theme
        {lightTheme, lightTheme},
    };
    for (const auto &c : cases) {
        const std::string updated = UpdatedConfiguration(Earlier(Written(c.from)), &c.to);
        EXPECT_EQ(updated, Written(c.to)) << std::hex << c.from.background << " to " << c.to.background;
    }
    // Without a theme only the tab settings come.
    const std::string earlier = Earlier(Written(lightTheme));
    const std::string updated = UpdatedConfiguration(earlier, nullptr);
    EXPECT_EQ(Earlier(updated), earlier);
    EXPECT_NE(updated.find("<Language name=\"Make\""), std::string::npos);
    EXPECT_NE(updated.find("tabSettings=\"8\""), std::string::npos);

    // A colour of neither palette stays.
    const std::string keyword = StyleTag(earlier, "mib.keyword");
    const std::string user =
        Replaced(earlier, keyword,
                 Replaced(keyword, "fgColor=\"" + Attribute(keyword, "fgColor"), "fgColor=\"123456"));
    EXPECT_EQ(Attribute(StyleTag(UpdatedConfiguration(user, &darkTheme), "mib.keyword"), "fgColor"),
              "123456");
}

TEST(ConfigurationUpdateTest, TabSettingsAreAddedOnceAndThenTheUsers) {
    const std::string written = Written(lightTheme);
    const std::string make = written.substr(written.find("<Language name=\"Make\""));
    const std::string makeLine = make.substr(0, make.find("/>") + 2);
    ASSERT_NE(makeLine.find("tabSettings=\"8\""), std::string::npos);
    EXPECT_EQ(written.find("tabSettings", written.find("<Language name=\"Mib\"")), std::string::npos)
        << "Mib keeps the editor's setting";
    for (const char *user : {"-1", "132", "4"}) {
        const std::string file =
            Replaced(written, "tabSettings=\"8\"", std::string("tabSettings=\"") + user + "\"");
        EXPECT_EQ(
            UpdatedConfiguration(file, &darkTheme),
            Replaced(Written(darkTheme), "tabSettings=\"8\"", std::string("tabSettings=\"") + user + "\""));
    }
}

// What a later version writes and the file lacks is added: a style, a language, a lexer.
TEST(ConfigurationUpdateTest, MissingEntriesAreAdded) {
    const std::string written = Written(darkTheme);
    const StyleDescriptor *style = make::descriptor.Style(5);
    ASSERT_NE(style, nullptr);
    const std::string lines = StyleLines(*style, darkTheme.palette, darkTheme.background);
    const std::string mibType = LexerTypeLines(mib::descriptor, darkTheme.palette, darkTheme.background);
    const std::string cases[] = {
        Replaced(written, lines, ""),
        Replaced(written, LanguageLine(mib::descriptor), ""),
        Replaced(written, mibType, ""),
        Replaced(Replaced(written, mibType, ""), LanguageLine(mib::descriptor), ""),
    };
    for (const std::string &lacking : cases) {
        EXPECT_EQ(UpdatedConfiguration(lacking, &darkTheme), written);
        // With the theme unknown, in the palette of the file's own background.
        EXPECT_EQ(UpdatedConfiguration(lacking, nullptr), written);
    }
}

// The editor writes the file back in its own way; that is read the same.
TEST(ConfigurationUpdateTest, TheEditorsOwnWritingIsRead) {
    std::string saved = std::regex_replace(Written(lightTheme), std::regex("\r\n"), "\n");
    saved = std::regex_replace(saved, std::regex("<!--[^>]*-->\n"), "");
    saved = std::regex_replace(saved, std::regex(" />"), "/>");
    saved = std::regex_replace(saved, std::regex("name=\"([^\"]*)\" styleID=\"([0-9]*)\""),
                               "styleID='$2' name='$1'");
    std::string expected = std::regex_replace(Written(darkTheme), std::regex("\r\n"), "\n");
    expected = std::regex_replace(expected, std::regex("<!--[^>]*-->\n"), "");
    expected = std::regex_replace(expected, std::regex(" />"), "/>");
    expected = std::regex_replace(expected, std::regex("name=\"([^\"]*)\" styleID=\"([0-9]*)\""),
                                  "styleID='$2' name='$1'");
    EXPECT_EQ(UpdatedConfiguration(saved, &darkTheme), expected);
}

// What the editor could not read either is left as it is.
TEST(ConfigurationUpdateTest, TextThatIsNotTheFileStays) {
    const std::string cases[] = {
        "",
        "not XML at all",
        "<?xml version=\"1.0\" ?>\r\n<N><L><W n=\"M\" s=\"5\" f=\"F\"/></L></N>\r\n",  // cut names
        "<?xml version=\"1.0\" ?>\r\n<NotepadPlus><Languages><Language name=\"Make",   // cut short
        "<?xml version=\"1.0\" ?>\r\n<Other><LexerStyles></LexerStyles></Other>\r\n",
    };
    for (const std::string &text : cases) {
        EXPECT_EQ(UpdatedConfiguration(text, &darkTheme), text);
        EXPECT_EQ(UpdatedConfiguration(text, nullptr), text);
    }
}

// The user's file can be anything: every cut of ours and bytes changed in it are read without
// a fault (the sanitizers' runs watch every byte read), and a text that is not the file's
// shape comes back as it was.
TEST(ConfigurationUpdateTest, CutAndDamagedFilesAreSafe) {
    const std::string written = Written(lightTheme);
    for (size_t cut = 0; cut < written.size(); cut += 7) {
        const std::string text = written.substr(0, cut);
        UpdatedConfiguration(text, &darkTheme);
        UpdatedConfiguration(text, nullptr);
        ConfiguredStyles(text);
    }
    for (size_t at = 0; at < written.size(); at += 11) {
        for (char byte : {'<', '>', '"', '=', '/', '\0'}) {
            std::string text = written;
            text[at] = byte;
            UpdatedConfiguration(text, &darkTheme);
            ConfiguredStyles(text);
        }
    }
    const std::string unclosed = written.substr(0, written.find("<WordsStyle") + 20);
    EXPECT_EQ(UpdatedConfiguration(unclosed, &darkTheme), unclosed);
}

// What the views take when the colours follow the theme while the editor runs.
TEST(ConfigurationUpdateTest, StylesAsTheFileGivesThem) {
    const std::vector<ConfiguredStyle> styles = ConfiguredStyles(Written(darkTheme));
    int32_t count = 0;
    for (int32_t i = 0; i < lexerCount; i++) {
        for (int32_t number = 0; number < lexerList[i]->styleCount; number++) {
            if (lexerList[i]->Style(number))
                count++;
        }
    }
    EXPECT_EQ(int32_t(styles.size()), count);
    for (const ConfiguredStyle &style : styles) {
        const StyleColours wanted = ColoursOf(*style.lexer->Style(style.number), Palette::Dark, 0x3f3f3f);
        EXPECT_EQ(style.foreground, wanted.foreground) << style.lexer->name << " " << style.number;
        EXPECT_EQ(style.background, wanted.background) << style.lexer->name << " " << style.number;
    }
    EXPECT_TRUE(ConfiguredStyles("<N><W n=\"m\"/></N>").empty());
}

}  // namespace
