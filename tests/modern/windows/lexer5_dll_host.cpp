// A Windows console program that loads tintworks.dll the way current editor releases do,
// by path and plain export names, and checks that CreateLexer, and GetLexerFactory once
// setInfo has met an editor of the fourth editing component, hand out lexers of the fifth
// interface that style exactly like the version-0 objects linked in here.
//
//   lexer5_dll_host <dll> [<corpus>]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "EditorSession5.h"
#include "ILexer5.h"
#include "make/MakeLexer.h"
#include "mib/MibLexer.h"

namespace {

// GetProcAddress returns an address without a type, so these signatures and calling conventions
// must agree with the exports by hand. A wrong convention would unbalance the stack in a 32-bit
// build, and the compiler cannot notice.
typedef int(TW_METHOD *GetLexerCountFunction)();
typedef void(TW_METHOD *GetLexerNameFunction)(unsigned int, char *, int);
typedef LexerFactoryFunction(TW_METHOD *GetLexerFactoryFunction)(unsigned int);
typedef ILexer5 *(TW_METHOD *CreateLexerFunction)(const char *);
typedef const char *(TW_METHOD *TextFunction)();
typedef const char *(TW_METHOD *LexerNameFromIdFunction)(int);
// Passed to setInfo by value, so the number, order and size of these handles are part of the call
// itself.
struct HostInfoRecord {
    HWND mainWindow;
    HWND primaryView;
    HWND secondaryView;
};
typedef void(__cdecl *SetInfoFunction)(HostInfoRecord info);

// NPPM_GETNPPVERSION as the editor numbers it, and 8.3.3's answer: MAKELONG(33, 8).
constexpr UINT editorGetVersion = WM_USER + 1000 + 50;
LRESULT editorVersion = 0;

LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == editorGetVersion)
        return editorVersion;
    return DefWindowProcW(window, message, wParam, lParam);
}

/// A window that answers NPPM_GETNPPVERSION with editorVersion.
HWND CreateEditorWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = EditorWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TintworksLexer5Editor";
    RegisterClassW(&windowClass);
    // Message-only: it needs no screen.
    return CreateWindowExW(0, windowClass.lpszClassName, L"stand-in editor", 0, 0, 0, 0, 0, HWND_MESSAGE,
                           nullptr, windowClass.hInstance, nullptr);
}

// Check collects here instead of stopping, so one run reports every mismatch; main prints the list
// and derives the exit code from it.
std::vector<std::string> failures;

/// The export `name` as a function of type F; through void (*)() so that no cast warns.
template <class F>
F Resolve(HMODULE module, const char *name) {
    // A missing export stays null through both casts, which main relies on when it tests the
    // resolved functions.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

void Check(bool ok, const std::string &what) {
    if (!ok)
        failures.push_back(what);
}

// Building a std::string from null is undefined. Here a null answer becomes "(null)", which fails
// the comparison with the expected text and can still be printed in the message.
std::string Text(const char *text) {
    return text ? text : "(null)";
}

// One lexer as both sides know it: create0 makes the linked-in object, name asks the DLL for its
// counterpart. style and styleName are one sample pair for NameOfStyle.
struct LexerRow {
    const char *name;
    ILexer *(*create0)();
    int namedStyles;
    int style;
    const char *styleName;
    const char *corpusFolder;
    const char *sample;
};

// The order matters: main uses the DLL's catalogue index as the index into this table, so Make
// must be 0 and Mib 1.
const LexerRow rows[] = {
    {"Make", make::CreateMakeLexer, 23, 5, "make.target", "make",
     "all: a.o b.o\n\tcc -o $@ $^ # link\nFOO := $(BAR) \\\n  baz\n!IF 1\n!ENDIF\n"},
    {"Mib", mib::CreateMibLexer, 17, 15, "mib.table.object", "mib",
     "T-MIB DEFINITIONS ::= BEGIN\nt OBJECT-TYPE\n SYNTAX SEQUENCE OF E\n ::= { y 1 }\nEND\n"},
};

/// Makes a new lexer of the fifth interface.
typedef ILexer5 *(*MakeLexer5)(const char *name);

// MakeLexer5 is a plain function pointer and cannot carry state, so ByName and FromCatalogue take
// what they call from these two variables. Each must be set before its function is passed to
// CompareStyling.
CreateLexerFunction createLexer = nullptr;
Lexer5FactoryFunction catalogueFactory = nullptr;

ILexer5 *ByName(const char *name) {
    return createLexer(name);
}

// The name is ignored because a catalogue factory makes just one kind of lexer. The caller must
// first store the factory that belongs to the row it compares.
ILexer5 *FromCatalogue(const char *) {
    return catalogueFactory();
}

/// Styles `text` with both objects in pages of 700 bytes and compares what they wrote.
void CompareStyling(const LexerRow &row, MakeLexer5 make5, const std::string &text, const std::string &what) {
    EditorSession session0(row.create0(), text);
    EditorSession5 session5(make5(row.name), text);
    // Tested before any paging, since there is nothing to compare without a lexer; the failure is
    // recorded and the remaining comparisons go on.
    if (!session5.Lexer()) {
        Check(false, what + ": the factory made no lexer");
        return;
    }
    // Both sides must use the same page size, so that they stop and resume at the same places. The
    // built-in samples fit into one page; a corpus file of 1500 bytes needs three, which also
    // compares how the lexers resume.
    session0.PageThrough(700);
    session5.PageThrough(700);
    Check(session0.Document().Styles() == session5.Document().Styles(), what + ": styles differ");
    Check(session0.Document().Levels() == session5.Document().Levels(), what + ": fold levels differ");
}

std::string ReadFile(const std::string &path) {
    // Binary, so that CR LF pairs reach the lexers as two bytes; text mode would drop the CR on
    // Windows.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void CompareCorpus(const LexerRow &row, MakeLexer5 make5, const std::string &corpus) {
    const std::string folder = corpus + "\\" + row.corpusFolder;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        Check(false, "no corpus folder " + folder);
        return;
    }
    int files = 0;
    do {
        // The pattern also finds "." and "..", which are directories and are skipped here with
        // real subfolders. In a do-while loop, continue goes to the condition, so the next entry
        // is still fetched.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CompareStyling(row, make5, ReadFile(folder + "\\" + found.cFileName), found.cFileName);
        files++;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::printf("%s: %d corpus files compared\n", row.name, files);
}

}  // namespace

// Exit code 2 means wrong usage; 1 means the DLL did not load, an export needed below is missing,
// or at least one check failed; 0 means all checks passed.
int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lexer5_dll_host <dll> [<corpus>]\n");
        return 2;
    }
    HMODULE module = LoadLibraryA(argv[1]);
    if (!module) {
        std::fprintf(stderr, "LoadLibrary failed for %s, error %lu\n", argv[1], GetLastError());
        return 1;
    }
    // The plug-in's own functions stay; the library protocol comes on top.
    for (const char *name : {"setInfo", "getName", "getFuncsArray", "beNotified", "messageProc", "isUnicode",
                             "GetLexerStatusText", "GetLibraryPropertyNames", "SetLibraryProperty"})
        Check(GetProcAddress(module, name) != nullptr, std::string("no export named ") + name);
    auto count = Resolve<GetLexerCountFunction>(module, "GetLexerCount");
    auto getName = Resolve<GetLexerNameFunction>(module, "GetLexerName");
    auto getFactory = Resolve<GetLexerFactoryFunction>(module, "GetLexerFactory");
    auto setInfo = Resolve<SetInfoFunction>(module, "setInfo");
    createLexer = Resolve<CreateLexerFunction>(module, "CreateLexer");
    auto nameSpace = Resolve<TextFunction>(module, "GetNameSpace");
    auto nameFromId = Resolve<LexerNameFromIdFunction>(module, "LexerNameFromID");
    // The functions in this test are called below, so a null one ends the program, while a name
    // missing from the list above is only recorded.
    if (!count || !getName || !getFactory || !setInfo || !createLexer || !nameSpace || !nameFromId) {
        std::fprintf(stderr, "missing catalogue or library-protocol exports\n");
        return 1;
    }
    Check(count() == 2, "GetLexerCount is not 2");
    // Valid indexes are 0 and 1, so 2 is the first one past the end.
    Check(getFactory(2) == nullptr, "GetLexerFactory(2) is not null");
    Check(Text(nameSpace()) == "tintworks", "GetNameSpace is " + Text(nameSpace()));
    Check(nameFromId(1000) == nullptr, "LexerNameFromID(1000) is not null");
    Check(createLexer("Other") == nullptr, "CreateLexer(\"Other\") made a lexer");
    Check(createLexer(nullptr) == nullptr, "CreateLexer(null) made a lexer");
    // Names are matched with their case: "Make" is a lexer, "make" is not.
    Check(createLexer("make") == nullptr, "CreateLexer(\"make\") made a lexer");

    // Within 8.3.3, the catalogue's factories make the same adapters.
    HWND editor = CreateEditorWindow();
    Check(editor != nullptr, "cannot create the stand-in editor window");
    // Set before setInfo hands over the window, because the DLL may ask for the version from
    // within that call. MAKELONG takes the low word first: 33 goes low, 8 goes high.
    editorVersion = MAKELONG(33, 8);
    setInfo(HostInfoRecord{editor, nullptr, nullptr});

    for (unsigned int index = 0; index < 2; index++) {
        const LexerRow &row = rows[index];
        char name[16] = {};
        getName(index, name, int(sizeof(name)));
        Check(Text(name) == row.name, "GetLexerName(" + std::to_string(index) + ") is " + name);
        ILexer5 *lexer = createLexer(row.name);
        if (!lexer) {
            Check(false, std::string("CreateLexer(") + row.name + ") made nothing");
            continue;
        }
        Check(lexer->Version() == lexerInterfaceRelease5, std::string(row.name) + ": Version is not 3");
        Check(Text(lexer->GetName()) == row.name,
              std::string(row.name) + ": GetName is " + Text(lexer->GetName()));
        Check(lexer->NamedStyles() == row.namedStyles, std::string(row.name) + ": NamedStyles");
        Check(Text(lexer->NameOfStyle(row.style)) == row.styleName, std::string(row.name) + ": NameOfStyle");
        Check(Text(lexer->PropertyGet("fold")) == "1", std::string(row.name) + ": PropertyGet(fold)");
        // PropertySet answers with the position from which the document must be restyled, or -1
        // when nothing changed. Going from the default "1" to "0" is a change, so 0 is expected.
        Check(lexer->PropertySet("fold", "0") == 0, std::string(row.name) + ": PropertySet(fold)");
        Check(Text(lexer->PropertyGet("fold")) == "0", std::string(row.name) + ": fold did not change");
        // CompareStyling asks for a lexer of its own, so the fold setting changed above does not
        // reach the comparison, which runs with the defaults on both sides.
        lexer->Release();
        CompareStyling(row, ByName, row.sample, std::string(row.name) + " sample");
        if (argc > 2)
            CompareCorpus(row, ByName, argv[2]);

        if (!editor)
            continue;
        // The host calls the factory it was given as the factory of the interface it speaks.
        catalogueFactory = reinterpret_cast<Lexer5FactoryFunction>(getFactory(index));
        if (!catalogueFactory) {
            Check(false, std::string("no factory for ") + row.name);
            continue;
        }
        ILexer5 *adapter = catalogueFactory();
        // The tests run from left to right, so a null adapter ends the condition before it is
        // dereferenced.
        Check(adapter && adapter->Version() == lexerInterfaceRelease5 && Text(adapter->GetName()) == row.name,
              std::string(row.name) + ": the factory within 8.3.3 does not make an adapter");
        if (adapter)
            adapter->Release();
        CompareStyling(row, FromCatalogue, row.sample, std::string(row.name) + " sample from the factory");
    }
    editorVersion = 0;
    // Comes before DestroyWindow, so that the DLL is given null handles while the old window still
    // exists and not after its handle has gone stale.
    setInfo(HostInfoRecord{nullptr, nullptr, nullptr});
    if (editor)
        DestroyWindow(editor);

    for (const std::string &failure : failures)
        std::fprintf(stderr, "FAIL: %s\n", failure.c_str());
    std::printf("%s\n", failures.empty() ? "all checks passed" : "checks failed");
    return failures.empty() ? 0 : 1;
}
