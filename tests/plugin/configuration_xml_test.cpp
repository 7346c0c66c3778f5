// The editor's configuration file as the DLL writes it and the release ships it: well-formed,
// every language with its extensions and comment marker, every style each lexer writes under
// the name the adapters give it, in both palettes.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ConfigurationXml.h"
#include "Lexer5Catalogue.h"
#include "LexerList.h"

namespace {

/// One element of the file.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<std::unique_ptr<Element>> children;

    // Looks at direct children only and keeps their order in the file. The pointers stay owned by
    // this element and are valid only as long as it lives.
    std::vector<const Element *> All(const std::string &childName) const {
        std::vector<const Element *> found;
        for (const auto &child : children) {
            if (child->name == childName)
                found.push_back(child.get());
        }
        return found;
    }
};

/// A strict reader of the XML this file may hold: elements, attributes in double quotes,
/// the five references, comments, one declaration; no text but blanks between elements.
class Reader {
public:
    // Only a reference to the text is kept, so the string must outlive the reader; a temporary
    // would dangle. The elements hold copies and may outlive both.
    explicit Reader(const std::string &text) : text(text) {}

    /// The root element, or null with `error` set.
    std::unique_ptr<Element> Read() {
        if (text.compare(0, 5, "<?xml") != 0)
            return Fail("no XML declaration");
        at = text.find("?>");
        if (at == std::string::npos)
            return Fail("unended declaration");
        at += 2;
        SkipMisc();
        std::unique_ptr<Element> root = ReadElement();
        if (!root)
            return nullptr;
        SkipMisc();
        if (at != text.size())
            return Fail("text after the root element");
        return root;
    }

    std::string error;

private:
    // Keeps the first reason, the one nearest the cause, when outer calls fail in turn. The null
    // return lets a caller report and give up in one statement.
    std::unique_ptr<Element> Fail(const std::string &why) {
        if (error.empty())
            error = why + " at byte " + std::to_string(at);
        return nullptr;
    }

    void SkipMisc() {
        // Blanks and comments may alternate, so both are tried again after each comment until
        // neither is found.
        for (;;) {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
                at++;
            if (text.compare(at, 4, "<!--") != 0)
                return;
            const size_t end = text.find("-->", at + 4);
            // XML forbids "--" inside a comment, so the first one after the opening must be the
            // start of "-->". A comment such as "<!-- a -- b -->" is refused.
            if (end == std::string::npos || text.find("--", at + 4) != end) {
                Fail("bad comment");
                at = text.size();
                return;
            }
            at = end + 3;
        }
    }

    // Returns an empty string and does not move when no name character is found; the callers take
    // that as an error.
    std::string Name() {
        const size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            at++;
        return text.substr(start, at - start);
    }

    // Expects the position on the opening quote and appends the decoded text to `value`. A raw "<"
    // is refused because XML does not allow it in an attribute value.
    bool Value(std::string &value) {
        if (at >= text.size() || text[at] != '"')
            return false;
        for (at++; at < text.size() && text[at] != '"'; at++) {
            if (text[at] == '<')
                return false;
            if (text[at] != '&') {
                value += text[at];
                continue;
            }
            static const std::pair<const char *, char> references[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool known = false;
            for (const auto &reference : references) {
                const std::string spelled = reference.first;
                if (text.compare(at, spelled.size(), spelled) == 0) {
                    value += reference.second;
                    // Stops on the reference's semicolon, since the loop's own step moves past it.
                    // For "&lt;" that is 3 of its 4 bytes, and "a&lt;b" is read as "a<b".
                    at += spelled.size() - 1;
                    known = true;
                    break;
                }
            }
            // A bare "&" and numeric references such as "&#65;" end up here too.
            if (!known)
                return false;
        }
        // True if the closing quote was found, which is stepped over. For an unended value the
        // position lands beyond the text, where compare would throw, so the caller must fail
        // without reading on, as ReadElement does.
        return at++ < text.size();
    }

    // Reads one element with all it contains, calling itself for the children, and leaves the
    // position just after its end. A null from any depth is passed straight up.
    std::unique_ptr<Element> ReadElement() {
        if (at >= text.size() || text[at] != '<')
            return Fail("no element");
        at++;
        auto element = std::make_unique<Element>();
        element->name = Name();
        if (element->name.empty())
            return Fail("element without a name");
        for (;;) {
            // Only spaces may separate attributes; a tab or line break leads to an empty name and
            // "bad attribute".
            while (at < text.size() && text[at] == ' ')
                at++;
            if (text.compare(at, 2, "/>") == 0) {
                at += 2;
                return element;
            }
            if (text.compare(at, 1, ">") == 0) {
                at++;
                break;
            }
            const std::string attribute = Name();
            std::string value;
            if (attribute.empty() || text.compare(at, 1, "=") != 0)
                return Fail("bad attribute");
            at++;
            if (!Value(value))
                return Fail("bad attribute value");
            // emplace does not overwrite, so a repeated attribute shows as a failed insertion
            // instead of quietly losing a value.
            if (!element->attributes.emplace(attribute, value).second)
                return Fail("attribute " + attribute + " twice");
        }
        for (;;) {
            SkipMisc();
            if (text.compare(at, 2, "</") == 0) {
                at += 2;
                if (Name() != element->name || text.compare(at, 1, ">") != 0)
                    return Fail("end tag does not match " + element->name);
                at++;
                return element;
            }
            // Whatever is not an end tag must be a child. Stray text, the end of the file and the
            // place SkipMisc moves to after a bad comment all fail here, for want of a "<".
            std::unique_ptr<Element> child = ReadElement();
            if (!child)
                return nullptr;
            element->children.push_back(std::move(child));
        }
    }

    const std::string &text;
    size_t at = 0;
};

// Accepts six upper-case digits only: "FF8000" passes, while "ff8000" and "#FF8000" do not.
bool IsHexColour(const std::string &value) {
    if (value.size() != 6)
        return false;
    for (char c : value) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Pads with zeros to six digits, so 0x00ab12 gives "00AB12", the form the file's colours must
// have.
std::string Hex(int32_t colour) {
    char text[16];
    std::snprintf(text, sizeof(text), "%06X", unsigned(colour));
    return text;
}

struct LanguageCase {
    const char *name;
    const char *extensions;
    const char *commentLine;
};
// In the order the languages must have in the file, since the test pairs them by position.
const LanguageCase languageCases[] = {
    {"Make", "mk mak make", "#"},
    {"Mib", "mib my smi", "--"},
};

class ConfigurationXmlTest : public ::testing::TestWithParam<Palette> {
protected:
    // Runs before each test, once per palette. The text goes into a member because the reader
    // refers to it, and a failed assertion here keeps the test body from running on a null root.
    void SetUp() override {
        text = ConfigurationXml(GetParam());
        Reader reader(text);
        root = reader.Read();
        ASSERT_NE(root, nullptr) << reader.error;
        ASSERT_EQ(root->name, "NotepadPlus");
    }

    const Element &Only(const Element &parent, const std::string &name) {
        const std::vector<const Element *> found = parent.All(name);
        EXPECT_EQ(found.size(), 1u) << name;
        // Falls back to the parent so that there is a valid reference to return; the failure is
        // already recorded, and the caller's own checks then find nothing below it.
        return found.empty() ? parent : *found[0];
    }

    std::string text;
    std::unique_ptr<Element> root;
};

TEST_P(ConfigurationXmlTest, LanguagesWithTheirExtensionsAndCommentMarkers) {
    const std::vector<const Element *> languages = Only(*root, "Languages").All("Language");
    // Stops the test on a wrong number, since the loop indexes the expected cases by the file's
    // count.
    ASSERT_EQ(languages.size(), std::size(languageCases));
    for (size_t i = 0; i < languages.size(); i++) {
        const LanguageCase &want = languageCases[i];
        const auto &attributes = languages[i]->attributes;
        EXPECT_EQ(attributes.at("name"), want.name);
        EXPECT_EQ(attributes.at("ext"), want.extensions) << want.name;
        EXPECT_EQ(attributes.at("commentLine"), want.commentLine) << want.name;
    }
}

// Each WordsStyle is named as the adapter names its style, and each style the lexer
// writes has exactly one, with every colour and font attribute given.
TEST_P(ConfigurationXmlTest, OneStyleForEveryStyleTheLexerWrites) {
    const std::vector<const Element *> types = Only(*root, "LexerStyles").All("LexerType");
    ASSERT_EQ(types.size(), size_t(lexerCount));
    for (int32_t i = 0; i < lexerCount; i++) {
        const LexerDescriptor &lexer = *lexerList[i];
        const Element &type = *types[i];
        EXPECT_EQ(type.attributes.at("name"), lexer.name);
        EXPECT_EQ(type.attributes.at("excluded"), "no");
        EXPECT_FALSE(type.attributes.at("desc").empty());

        ILexer5 *adapter = CreateLexer5ByName(lexer.name);
        ASSERT_NE(adapter, nullptr);
        // Style numbers and names as the adapter gives them, without the numbers whose name is
        // empty. The names are copied, so they stay usable after Release.
        std::map<int, std::string> named;
        for (int style = 0; style < adapter->NamedStyles(); style++) {
            if (*adapter->NameOfStyle(style))
                named[style] = adapter->NameOfStyle(style);
        }
        adapter->Release();

        std::map<int, std::string> listed;
        for (const Element *style : type.All("WordsStyle")) {
            const auto &a = style->attributes;
            const int id = std::stoi(a.at("styleID"));
            // A second entry for the same number would be dropped by the map and go unseen in the
            // final comparison, so it is reported here.
            EXPECT_TRUE(listed.emplace(id, a.at("name")).second) << lexer.name << " style " << id << " twice";
            EXPECT_TRUE(IsHexColour(a.at("fgColor"))) << a.at("name");
            EXPECT_TRUE(IsHexColour(a.at("bgColor"))) << a.at("name");
            EXPECT_EQ(a.count("fontName"), 1u);
            EXPECT_EQ(a.count("fontSize"), 1u);
            const StyleDescriptor *described = lexer.Style(id);
            ASSERT_NE(described, nullptr) << lexer.name << " style " << id;
            EXPECT_EQ(a.at("fontStyle"), std::to_string(described->attributes)) << a.at("name");
            const StyleLook &look = GetParam() == Palette::Dark ? described->dark : described->light;
            // A style without a foreground of its own has no expected value here; only the form of
            // its colour was checked above.
            if (look.foreground != noColour) {
                EXPECT_EQ(a.at("fgColor"), Hex(look.foreground)) << a.at("name");
            }
            // A style without its own background must carry the palette's, so this attribute can
            // be checked for each style.
            EXPECT_EQ(a.at("bgColor"),
                      Hex(look.background != noColour ? look.background : PaletteBackground(GetParam())))
                << a.at("name");
        }
        // Comparing whole maps catches both directions: a style the file lacks and one the adapter
        // does not name, as well as differing names.
        EXPECT_EQ(listed, named) << lexer.name;
    }
}

// Where the editor's background differs from the palette's, styles without a background
// of their own take the editor's, so that none paints a box; the rest stays.
TEST_P(ConfigurationXmlTest, StylesWithoutTheirOwnBackgroundTakeTheEditors) {
    const int32_t editor = 0x3f3f3f;
    std::string expected = text;
    // The colour and the record of what was written.
    for (const std::string form : {"bgColor=\"", "bg="}) {
        const std::string from = form + Hex(PaletteBackground(GetParam()));
        // The search resumes at the same place, so it ends only because the new text no longer
        // matches: neither palette's own background may be 3F3F3F.
        for (size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at))
            expected.replace(at, from.size(), form + "3F3F3F");
    }
    // Comparing the full text shows that nothing but the backgrounds changed. It needs every
    // style's own background to differ from the palette's, or the replacement above would alter
    // that one as well.
    EXPECT_EQ(ConfigurationXml(GetParam(), editor), expected);
    // Guards against a search that matched nothing, which would leave the comparison above without
    // meaning.
    EXPECT_NE(expected, text);
}

INSTANTIATE_TEST_SUITE_P(Palettes, ConfigurationXmlTest, ::testing::Values(Palette::Light, Palette::Dark),
                         [](const ::testing::TestParamInfo<Palette> &info) {
                             // Names the runs by palette instead of by number, so a failure tells
                             // which one it was.
                             return info.param == Palette::Dark ? "Dark" : "Light";
                         });

}  // namespace
