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
#include "make/MakeLexer.h"
#include "mib/MibLexer.h"

namespace {

namespace fs = std::filesystem;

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
    const struct {
        const char *folder;
        const char *lexer;
    } corpus[] = {{"make", "Make"}, {"mib", "Mib"}};
    for (const auto &part : corpus) {
        const fs::path folder = fs::path(TINTWORKS_CORPUS_DIR) / part.folder;
        if (!fs::is_directory(folder))
            continue;
        for (const auto &entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.push_back({entry.path(), part.lexer});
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
             << "check.if.already.open=0\nsave.session=0\nsave.recent=0\nload.on.activate=0\n"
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

TEST_F(SciteClient, StylesAndFoldLevelsEqualOurHost) {
    ASSERT_FALSE(files.empty());
    for (const OpenedFile &file : files) {
        const std::string name = file.path.filename().string();
        SCOPED_TRACE(name);
        const fs::path base = work / "out" / name;
        ASSERT_TRUE(fs::exists(fs::path(base.string() + ".done")))
            << ReadFile(base.string() + ".error") << ReadFile(work / "scite.log");
        EXPECT_EQ(ReadFile(base.string() + ".lexer"), file.lexer);

        const std::string text = ReadFile(file.path);
        EditorSession session(std::string(file.lexer) == "Make" ? CreateMakeLexer() : CreateMibLexer(), text);
        // The same option values as SciTE's lexer held, as its script read them back.
        std::istringstream options(ReadFile(base.string() + ".options"));
        for (std::string line; std::getline(options, line);) {
            const size_t equals = line.find('=');
            ASSERT_NE(equals, std::string::npos) << line;
            EXPECT_EQ(
                session.Lexer()->PropertySet(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str()),
                0)
                << line;
        }
        session.StyleAll();

        const std::string sciteStyles = ReadFile(base.string() + ".styles");
        const std::vector<char> &ourStyles = session.Document().Styles();
        ASSERT_EQ(sciteStyles.size(), ourStyles.size());
        size_t firstDifference = 0;
        while (firstDifference < ourStyles.size() &&
               sciteStyles[firstDifference] == ourStyles[firstDifference])
            firstDifference++;
        EXPECT_EQ(firstDifference, ourStyles.size()) << "first different style at byte " << firstDifference;

        std::istringstream levels(ReadFile(base.string() + ".levels"));
        std::vector<int32_t> sciteLevels;
        for (int32_t level; levels >> level;)
            sciteLevels.push_back(level);
        EXPECT_TRUE(sciteLevels == session.Document().Levels());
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
