// libtintworks.so as current hosts load it: the library protocol, and lexers created by
// name that style like the version-0 objects.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "EditorSession.h"
#include "EditorSession5.h"
#include "ILexer5.h"
#include "make/MakeLexer.h"
#include "mib/MibLexer.h"

namespace {

// dlsym returns an untyped address, so nothing checks these types against the library. Arguments,
// result and calling convention must match the exported functions exactly.
typedef ILexer5 *(TW_METHOD *CreateLexerFunction)(const char *);
typedef const char *(TW_METHOD *TextFunction)();
typedef void(TW_METHOD *SetLibraryPropertyFunction)(const char *, const char *);
typedef const char *(TW_METHOD *LexerNameFromIdFunction)(int);

// Loads the library anew for each test and looks up the one function that most tests need; the
// others are found through Find.
class LexerLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves all functions at once, so an unresolved one fails here and not in the
        // middle of a test. RTLD_LOCAL keeps the library's symbols from serving libraries loaded
        // later.
        library = dlopen(TINTWORKS_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        createLexer = reinterpret_cast<CreateLexerFunction>(dlsym(library, "CreateLexer"));
        ASSERT_NE(createLexer, nullptr);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp failed, so the handle may be null. Lexers must
        // be released before this point, because their code goes away with the library.
        if (library)
            dlclose(library);
    }
    // Gives null when the library has no such symbol, so callers check the result before calling
    // it.
    template <class F>
    F Find(const char *name) {
        return reinterpret_cast<F>(dlsym(library, name));
    }

    void *library = nullptr;
    CreateLexerFunction createLexer = nullptr;
};

TEST_F(LexerLibrary, CreatesOurLexersByNameOnly) {
    struct Case {
        const char *name;
        bool made;
    };
    // The names are exact here too, and one with the library's own name space in front,
    // tintworks.Make, is not accepted.
    const Case cases[] = {{"Make", true},  {"Mib", true}, {"makefile", false},
                          {"mib", false},  {"", false},   {"tintworks.Make", false},
                          {nullptr, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        ILexer5 *lexer = createLexer(c.name);
        // Fatal, so that the calls below never go through a null lexer when one was expected.
        ASSERT_EQ(lexer != nullptr, c.made);
        if (!lexer)
            continue;
        EXPECT_EQ(lexer->Version(), 3);
        EXPECT_STREQ(lexer->GetName(), c.name);
        lexer->Release();
    }
}

TEST_F(LexerLibrary, DescribesItselfAsSuchLibrariesDo) {
    auto nameSpace = Find<TextFunction>("GetNameSpace");
    auto propertyNames = Find<TextFunction>("GetLibraryPropertyNames");
    auto setProperty = Find<SetLibraryPropertyFunction>("SetLibraryProperty");
    auto nameFromId = Find<LexerNameFromIdFunction>("LexerNameFromID");
    ASSERT_NE(nameSpace, nullptr);
    ASSERT_NE(propertyNames, nullptr);
    ASSERT_NE(setProperty, nullptr);
    ASSERT_NE(nameFromId, nullptr);
    EXPECT_STREQ(nameSpace(), "tintworks");
    // No library properties are offered, and setting one, even with null pointers, must simply
    // return.
    EXPECT_STREQ(propertyNames(), "");
    setProperty("anything", "1");
    setProperty(nullptr, nullptr);
    // Lexers can't be found by number: ordinary, large and negative ids all answer null.
    for (int id : {0, 1, 1000, -1})
        EXPECT_EQ(nameFromId(id), nullptr) << id;
}

// The library's copy of the lexers styles like the version-0 objects linked here.
TEST_F(LexerLibrary, LoadedLexersStyleLikeVersion0Objects) {
    struct Case {
        const char *name;
        // The function linked into this test program, while createLexer makes its partner from the
        // loaded library. Two separate builds of the lexers are thus compared.
        ILexer *(*create0)();
        const char *text;
    };
    // Short samples with constructs that span lines: a continued assignment for Make, and a whole
    // module with an object definition for Mib.
    const Case cases[] = {
        {"Make", make::CreateMakeLexer, "all: a.o b.o\n\tcc -o $@ $^ # link\nFOO := $(BAR) \\\n  baz\n"},
        {"Mib", mib::CreateMibLexer,
         "T-MIB DEFINITIONS ::= BEGIN\nx OBJECT-TYPE\n SYNTAX INTEGER { a(1) }\n"
         " DESCRIPTION \"d\"\n ::= { y 1 }\nEND\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both sessions end with each turn of the loop, well before TearDown closes the library.
        EditorSession session0(c.create0(), c.text);
        EditorSession5 session5(createLexer(c.name), c.text);
        ASSERT_NE(session5.Lexer(), nullptr);
        // A step of 16 is shorter than either sample, so the text is taken in several pieces and
        // later ones must pick up where earlier ones stopped.
        session0.PageThrough(16);
        session5.PageThrough(16);
        EXPECT_TRUE(session0.Document().Styles() == session5.Document().Styles());
        EXPECT_TRUE(session0.Document().Levels() == session5.Document().Levels());
    }
}

}  // namespace
