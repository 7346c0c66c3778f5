// Loads the built libtintworks.so the way a Linux host loads a lexer library and uses it
// through its exported functions alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CatalogueCheck.h"
#include "CorpusDump.h"
#include "LexerList.h"

namespace {

std::string Joined(const Failures &failures) {
    std::string text;
    for (const std::string &failure : failures)
        text += failure + "\n";
    return text;
}

// One handle, opened once for the suite, serves every test, so state that a test leaves in the
// library is still there for the next one. RTLD_LOCAL keeps its symbols out of the global scope,
// which is why each lookup goes through the handle.
class PluginLibraryTest : public ::testing::Test {
protected:
    // RTLD_NOW binds all undefined functions here, so an unresolved one fails the load and not a
    // later call. A failed load only leaves null, which SetUp reports.
    static void SetUpTestSuite() { library = dlopen(TINTWORKS_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL); }
    static void TearDownTestSuite() {
        if (library)
            dlclose(library);
        library = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test looks up names through
    // a null handle.
    void SetUp() override { ASSERT_NE(library, nullptr) << dlerror(); }

    // A name that is not exported becomes a null pointer without a report here; the export test is
    // the one that names it.
    static ExternalLexerFunctions Resolve() {
        ExternalLexerFunctions functions;
        functions.getLexerCount = reinterpret_cast<GetLexerCountFunction>(dlsym(library, "GetLexerCount"));
        functions.getLexerName = reinterpret_cast<GetLexerNameFunction>(dlsym(library, "GetLexerName"));
        functions.getLexerStatusText =
            reinterpret_cast<GetLexerStatusTextFunction>(dlsym(library, "GetLexerStatusText"));
        functions.getLexerFactory =
            reinterpret_cast<GetLexerFactoryFunction>(dlsym(library, "GetLexerFactory"));
        return functions;
    }

    static void *library;
};

void *PluginLibraryTest::library = nullptr;

TEST_F(PluginLibraryTest, ExportsTheExternalLexerFunctionsAndHidesEverythingElse) {
    for (const char *name : {"GetLexerCount", "GetLexerName", "GetLexerStatusText", "GetLexerFactory"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // The editor's plug-in functions are Windows-only; the lexers and the framework stay inside.
    std::vector<std::string> hidden = {"setInfo",
                                       "getName",
                                       "getFuncsArray",
                                       "beNotified",
                                       "messageProc",
                                       "isUnicode",
                                       "showAbout",
                                       "_Z12ParseDecimalPKc",
                                       "_ZN4make15CreateMakeLexerEv",
                                       "_ZN3mib14CreateMibLexerEv"};
    // Every lexer's descriptor, as the compiler names space::descriptor.
#define TINTWORKS_DESCRIPTOR_SYMBOL(space) \
    hidden.push_back("_ZN" + std::to_string(sizeof #space - 1) + #space "10descriptorE");
    // For a space called make, sizeof "make" is 5 with the terminator, so the name becomes
    // _ZN4make10descriptorE, where 10 is the length of "descriptor".
    TINTWORKS_LEXERS(TINTWORKS_DESCRIPTOR_SYMBOL)
#undef TINTWORKS_DESCRIPTOR_SYMBOL
    for (const std::string &name : hidden)
        EXPECT_EQ(dlsym(library, name.c_str()), nullptr) << name;
}

TEST_F(PluginLibraryTest, CatalogueThroughTheExportedFunctions) {
    Failures failures;
    CheckCatalogue(Resolve(), failures);
    EXPECT_TRUE(failures.empty()) << Joined(failures);
}

// Also the native half of the byte-identity check of the Windows legs, which compare their
// records with these.
TEST_F(PluginLibraryTest, LexesTheCorpusWithEveryLexer) {
    if (!std::filesystem::is_directory(TINTWORKS_CORPUS_DIR))
        GTEST_SKIP() << "no corpus at " << TINTWORKS_CORPUS_DIR;
    // Records of an earlier run must not mix with the new ones. Clearing comes after the skip, so
    // a run without a corpus leaves the old records alone.
    std::filesystem::remove_all(TINTWORKS_DUMP_DIR);
    Failures failures;
    const int written = DumpCorpus(Resolve(), TINTWORKS_CORPUS_DIR, TINTWORKS_DUMP_DIR, failures);
    EXPECT_TRUE(failures.empty()) << Joined(failures);
    // A corpus directory without files could give no failures, so the count must show that
    // something was lexed.
    EXPECT_GT(written, 0);
}

}  // namespace
