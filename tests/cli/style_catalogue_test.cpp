// The command's style names follow the lexers' style enumerations: each name is the
// enumeration member without "Style", in kebab case, under the same number.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "StyleCatalogue.h"

namespace {

// Puts a dash before each capital except a leading one, then lowers it: FooBar becomes foo-bar,
// while a run of capitals is split letter by letter, so ABc becomes a-bc. Digits get no dash.
std::string KebabCase(const std::string &name) {
    std::string kebab;
    for (size_t i = 0; i < name.size(); i++) {
        const unsigned char ch = static_cast<unsigned char>(name[i]);
        if (std::isupper(ch) && i > 0)
            kebab.push_back('-');
        kebab.push_back(char(std::tolower(ch)));
    }
    return kebab;
}

// Ties a language to the header, given relative to the source folder, and to the enumeration in it
// that lists its styles.
struct Enumeration {
    Language language;
    const char *header;
    const char *name;
};

TEST(StyleCatalogue, NamesAreTheLexersStyleEnumerationsInKebabCase) {
    const Enumeration enumerations[] = {
        {Language::Make, "/lexers/make/MakeKinds.h", "MakeStyle"},
        {Language::Mib, "/lexers/mib/MibKinds.h", "MibStyle"},
    };
    for (const Enumeration &e : enumerations) {
        std::ifstream in(std::string(TINTWORKS_SOURCE_DIR) + e.header);
        ASSERT_TRUE(in) << e.header;
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        // Cuts the text down to this one enumeration, up to the first closing brace with a
        // semicolon, so that others in the header are not counted.
        const size_t begin = source.find(std::string("enum ") + e.name);
        ASSERT_NE(begin, std::string::npos) << e.name;
        const std::string body = source.substr(begin, source.find("};", begin) - begin);

        // Sees only members with a written decimal number; the first group is the name after
        // "Style", the second the number.
        static const std::regex member("Style(\\w+) = (\\d+)");
        int32_t members = 0;
        for (std::sregex_iterator it(body.begin(), body.end(), member), end; it != end; ++it) {
            members++;
            const int32_t number = std::stoi((*it)[2]);
            const StyleInfo *style = FindStyle(e.language, number);
            ASSERT_NE(style, nullptr) << e.name << " " << number;
            EXPECT_EQ(style->name, KebabCase((*it)[1])) << e.name << " " << number;
        }
        // The loop finds members the catalogue lacks; the count finds the opposite, a catalogue
        // style with no member.
        int32_t count = 0;
        StylesOf(e.language, &count);
        EXPECT_EQ(count, members) << e.name;
    }
}

}  // namespace
