// A real client: SciTE 5 loads libtintworks.so through lexilla.path under Xvfb, styles
// sample files and the corpus with our lexers, and a Lua startup script writes out what
// it holds. Every style byte and fold level must equal what our own host computes with
// the same options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "Lexer5Catalogue.h"
#include "LexerList.h"
#include "PassInvariants.h"

namespace {

namespace fs = std::filesystem;

// What the script types into the middle of every file: an open reference continued onto
// the line after it, and a string that never closes.
const char makeEdit[] = "OPENED = ${X \\\n";
const char mibEdit[] = "x OBJECT-TYPE \"open string\n";

/// `text` with line feeds, tabs and backslashes written as \n, \t and \\, for a SciTE
/// property value.
std::string Escaped(const std::string &text) {
    std::string escaped;
    for (char ch : text) {
        if (ch == '\\')
            escaped += "\\\\";
        else if (ch == '\n')
            escaped += "\\n";
        else if (ch == '\t')
            escaped += "\\t";
        else
            escaped += ch;
    }
    return escaped;
}

struct OpenedFile {
    fs::path path;
    const char *lexer;  // "Make" or "Mib"
};

std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool OnPath(const char *program) {
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::vector<OpenedFile> FilesToOpen() {
    const fs::path fixtures = fs::path(TINTWORKS_SOURCE_DIR) / "tests" / "scite" / "fixtures";
    std::vector<OpenedFile> files = {{fixtures / "sample.mk", "Make"},
                                     {fixtures / "TINTWORKS-DEMO-MIB.txt", "Mib"}};
    for (const LexerRules &lexer : EveryLexerRules()) {
        const fs::path folder = fs::path(TINTWORKS_CORPUS_DIR) / LowerCaseName(lexer);
        if (!fs::is_directory(folder))
            continue;
        for (const auto &entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.push_back({entry.path(), lexer.name});
        }
    }
    return files;
}

/// Runs SciTE once over every file and keeps what its startup script wrote.
class SciteClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OnPath("scite") || !OnPath("xvfb-run") || !OnPath("Xvfb")) {
            skipReason = "scite or Xvfb is not installed";
            return;
        }
        files = FilesToOpen();
        work = fs::temp_directory_path() / ("tintworks-scite-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "home");
        fs::create_directories(work / "out");
        const fs::path source(TINTWORKS_SOURCE_DIR);
        const fs::path scite = source / "plugin" / "modern" / "scite";
        std::ofstream user(work / "home" / ".SciTEUser.properties");
        user << "import " << (scite / "tintworks").string() << "\n"
             << "lexilla.path=" << TINTWORKS_PLUGIN_LIBRARY << "\n"
             << "ext.lua.startup.script=" << (source / "tests" / "scite" / "dump_styles.lua").string() << "\n"
             << "tw.test.forward.script=" << (scite / "tintworks.lua").string() << "\n"
             << "tw.test.out=" << (work / "out").string() << "\n"
             << "tw.test.count=" << files.size() << "\n"
             << "buffers=" << files.size() + 1 << "\n"
             << "tw.test.edit.Make=" << Escaped(makeEdit) << "\n"
             << "tw.test.edit.Mib=" << Escaped(mibEdit) << "\n"
             << "check.if.already.open=0\nsave.session=0\nsave.recent=0\nload.on.activate=0\n"
             << "are.you.sure=0\n"
             // Options away from their defaults show that SciTE's values reach the lexers.
             << "lexer.makefile.ident.in.recipe=1\nlexer.mib.highlight.table.object=0\n";
        for (const OpenedFile &file : files)
            user << "lexer." << file.path.filename().string() << "=" << file.lexer << "\n";
        user.close();
        std::string command = "cd '" + work.string() + "' && HOME='" + (work / "home").string() +
                              "' timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24' scite";
        for (const OpenedFile &file : files)
            command += " '" + file.path.string() + "'";
        command += " > '" + (work / "scite.log").string() + "' 2>&1";
        std::system(command.c_str());
    }
    static void TearDownTestSuite() {
        if (!work.empty())
            fs::remove_all(work);
    }
    void SetUp() override {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
    }

    static std::string skipReason;
    static std::vector<OpenedFile> files;
    static fs::path work;
};

std::string SciteClient::skipReason;
std::vector<OpenedFile> SciteClient::files;
fs::path SciteClient::work;

/// Styles `text` whole in our host with the option values SciTE's lexer held (as its
/// script read them back) and expects the styles and fold levels SciTE wrote under `base`.
void ExpectSameAsOurHost(const OpenedFile &file, const std::string &text, const std::string &options,
                         const std::string &base) {
    EditorSession session(FindLexer(file.lexer)->create(), text);
    std::istringstream lines(options);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << line;
        const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
        EXPECT_EQ(session.Lexer()->PropertySet(name.c_str(), value.c_str()), 0) << line;
    }
    session.StyleAll();

    const std::string sciteStyles = ReadFile(base + ".styles");
    const std::vector<char> &ourStyles = session.Document().Styles();
    ASSERT_EQ(sciteStyles.size(), ourStyles.size());
    size_t firstDifference = 0;
    while (firstDifference < ourStyles.size() && sciteStyles[firstDifference] == ourStyles[firstDifference])
        firstDifference++;
    EXPECT_EQ(firstDifference, ourStyles.size()) << "first different style at byte " << firstDifference;

    std::istringstream levels(ReadFile(base + ".levels"));
    std::vector<int32_t> sciteLevels;
    for (int32_t level; levels >> level;)
        sciteLevels.push_back(level);
    EXPECT_TRUE(sciteLevels == session.Document().Levels());
}

TEST_F(SciteClient, StylesAndFoldLevelsEqualOurHost) {
    ASSERT_FALSE(files.empty());
    for (const OpenedFile &file : files) {
        const std::string name = file.path.filename().string();
        SCOPED_TRACE(name);
        const std::string base = (work / "out" / name).string();
        ASSERT_TRUE(fs::exists(base + ".done")) << ReadFile(base + ".error") << ReadFile(work / "scite.log");
        EXPECT_EQ(ReadFile(base + ".lexer"), file.lexer);
        const std::string options = ReadFile(base + ".options");
        const std::string text = ReadFile(file.path);
        {
            SCOPED_TRACE("as opened");
            ExpectSameAsOurHost(file, text, options, base);
        }
        {
            // Restyled by SciTE from the edit on; ours styles the edited text whole.
            SCOPED_TRACE("after the edit");
            std::string edited = text;
            const size_t at = std::stoul(ReadFile(base + ".editat"));
            ASSERT_LE(at, edited.size());
            edited.insert(at, std::string(file.lexer) == "Make" ? makeEdit : mibEdit);
            ExpectSameAsOurHost(file, edited, options, base + ".edited");
        }
    }
}

// SciTE lists the style names, tags and descriptions our adapters give.
TEST_F(SciteClient, StyleNamesReachTheHost) {
    for (const char *name : {"sample.mk", "TINTWORKS-DEMO-MIB.txt"}) {
        SCOPED_TRACE(name);
        const std::string lexerName = ReadFile(work / "out" / (std::string(name) + ".lexer"));
        ILexer5 *lexer = CreateLexer5ByName(lexerName.c_str());
        ASSERT_NE(lexer, nullptr) << lexerName;
        std::string expected;
        for (int style = 0; style < lexer->NamedStyles(); style++) {
            expected += std::to_string(style) + "\t" + lexer->NameOfStyle(style) + "\t" +
                        lexer->TagsOfStyle(style) + "\t" + lexer->DescriptionOfStyle(style) + "\n";
        }
        lexer->Release();
        EXPECT_EQ(ReadFile(work / "out" / (std::string(name) + ".named")), expected);
    }
}

TEST_F(SciteClient, OptionsFromSciteReachTheLexers) {
    const struct {
        const char *file;
        const char *option;
    } cases[] = {
        {"sample.mk", "lexer.makefile.ident.in.recipe=1"},
        {"sample.mk", "fold=1"},
        {"TINTWORKS-DEMO-MIB.txt", "lexer.mib.highlight.table.object=0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string options = ReadFile(work / "out" / (std::string(c.file) + ".options"));
        EXPECT_NE(options.find(std::string(c.option) + "\n"), std::string::npos) << options;
    }
}

}  // namespace
