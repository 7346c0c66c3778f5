// A Windows console program that loads tintworks.dll the way the editor does: by path,
// resolving its functions by their plain names, and checks what they do.
//
//   windows_test_host exports <dll>                    exports, records, catalogue, version
//   windows_test_host corpus <dll> <corpus> <records>  lexes the corpus into records
//   windows_test_host about <dll> <screenshot.bmp>     the About command on a real window
//   windows_test_host config <dll> <light.xml> <dark.xml> <scratch>
//                                                      the configuration file setInfo writes
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CatalogueCheck.h"
#include "CorpusDump.h"

namespace {

// The host's plug-in functions as the editor declares them: C calling convention.
struct HostInfoRecord {
    HWND mainWindow;
    HWND primaryView;
    HWND secondaryView;
};
typedef void(__cdecl *SetInfoFunction)(HostInfoRecord info);
typedef const wchar_t *(__cdecl *GetNameFunction)();
typedef const unsigned char *(__cdecl *GetFuncsArrayFunction)(int *count);
typedef void(__cdecl *BeNotifiedFunction)(void *notification);
typedef LRESULT(__cdecl *MessageProcFunction)(UINT message, WPARAM wParam, LPARAM lParam);
typedef BOOL(__cdecl *IsUnicodeFunction)();
typedef void(__cdecl *CommandFunction)();

// The editor's plug-in functions, the external-lexer functions, then the library protocol.
const char *const exportNames[] = {"setInfo",
                                   "getName",
                                   "getFuncsArray",
                                   "beNotified",
                                   "messageProc",
                                   "isUnicode",
                                   "GetLexerCount",
                                   "GetLexerName",
                                   "GetLexerStatusText",
                                   "GetLexerFactory",
                                   "CreateLexer",
                                   "GetNameSpace",
                                   "GetLibraryPropertyNames",
                                   "SetLibraryProperty",
                                   "LexerNameFromID"};
constexpr int exportCount = int(sizeof(exportNames) / sizeof(exportNames[0]));

/// The loaded library and its functions.
struct Plugin {
    HMODULE module = nullptr;
    std::wstring path;
    FARPROC functions[exportCount] = {};
    SetInfoFunction setInfo = nullptr;
    GetNameFunction getName = nullptr;
    GetFuncsArrayFunction getFuncsArray = nullptr;
    BeNotifiedFunction beNotified = nullptr;
    MessageProcFunction messageProc = nullptr;
    IsUnicodeFunction isUnicode = nullptr;
    ExternalLexerFunctions lexer;
};

/// A path from the command line, which may use either separator.
std::wstring WindowsPath(const char *path) {
    std::wstring wide;
    for (const char *p = path; *p; p++)
        wide.push_back(*p == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*p)));
    return wide;
}

std::string Narrow(const std::wstring &text) {
    std::string narrow;
    for (wchar_t unit : text)
        narrow.push_back(unit < 128 ? char(unit) : '?');
    return narrow;
}

bool Load(const char *path, Plugin &plugin, Failures &failures) {
    plugin.path = WindowsPath(path);
    plugin.module = LoadLibraryW(plugin.path.c_str());
    if (!plugin.module) {
        failures.push_back(std::string("LoadLibrary failed for ") + path + ", error " +
                           std::to_string(GetLastError()));
        return false;
    }
    for (int i = 0; i < exportCount; i++) {
        plugin.functions[i] = GetProcAddress(plugin.module, exportNames[i]);
        if (!plugin.functions[i])
            failures.push_back(std::string("no export named ") + exportNames[i]);
    }
    if (!failures.empty())
        return false;
    // Casts between function pointer types are how GetProcAddress results are used.
    plugin.setInfo = reinterpret_cast<SetInfoFunction>(reinterpret_cast<void *>(plugin.functions[0]));
    plugin.getName = reinterpret_cast<GetNameFunction>(reinterpret_cast<void *>(plugin.functions[1]));
    plugin.getFuncsArray =
        reinterpret_cast<GetFuncsArrayFunction>(reinterpret_cast<void *>(plugin.functions[2]));
    plugin.beNotified = reinterpret_cast<BeNotifiedFunction>(reinterpret_cast<void *>(plugin.functions[3]));
    plugin.messageProc = reinterpret_cast<MessageProcFunction>(reinterpret_cast<void *>(plugin.functions[4]));
    plugin.isUnicode = reinterpret_cast<IsUnicodeFunction>(reinterpret_cast<void *>(plugin.functions[5]));
    plugin.lexer.getLexerCount =
        reinterpret_cast<GetLexerCountFunction>(reinterpret_cast<void *>(plugin.functions[6]));
    plugin.lexer.getLexerName =
        reinterpret_cast<GetLexerNameFunction>(reinterpret_cast<void *>(plugin.functions[7]));
    plugin.lexer.getLexerStatusText =
        reinterpret_cast<GetLexerStatusTextFunction>(reinterpret_cast<void *>(plugin.functions[8]));
    plugin.lexer.getLexerFactory =
        reinterpret_cast<GetLexerFactoryFunction>(reinterpret_cast<void *>(plugin.functions[9]));
    return true;
}

/// One menu-command record read at the host's offsets: 64 UTF-16 units of name, the
/// function, a 32-bit id, a one-byte check flag, then the shortcut pointer.
struct CommandRecord {
    wchar_t name[64];
    CommandFunction function;
    int32_t id;
    uint8_t checked;
    const void *shortcut;
};

CommandRecord ReadCommand(const unsigned char *record) {
    const size_t pointerSize = sizeof(void *);
    const size_t functionAt = 128, idAt = functionAt + pointerSize, checkAt = idAt + 4;
    const size_t shortcutAt = (checkAt + 1 + pointerSize - 1) / pointerSize * pointerSize;
    CommandRecord command;
    std::memcpy(command.name, record, sizeof(command.name));
    std::memcpy(&command.function, record + functionAt, pointerSize);
    std::memcpy(&command.id, record + idAt, 4);
    std::memcpy(&command.checked, record + checkAt, 1);
    std::memcpy(&command.shortcut, record + shortcutAt, pointerSize);
    return command;
}

CommandFunction AboutCommand(const Plugin &plugin, Failures &failures) {
    int count = -1;
    const unsigned char *table = plugin.getFuncsArray(&count);
    if (count < 1 || !table) {
        failures.push_back("getFuncsArray gave no commands");
        return nullptr;
    }
    // A record: name, function, id and check flag padded to a pointer, then the shortcut.
    const size_t recordSize =
        (128 + 2 * sizeof(void *) + 8 + sizeof(void *) - 1) / sizeof(void *) * sizeof(void *);
    CommandFunction about = nullptr;
    for (int i = 0; i < count; i++) {
        const CommandRecord command = ReadCommand(table + size_t(i) * recordSize);
        const size_t length = std::wstring(command.name).size();
        for (size_t unit = length; unit < 64; unit++) {
            if (command.name[unit] != 0) {
                failures.push_back("a command name is not zero-padded to 64 units");
                break;
            }
        }
        // An empty name is a separator, which has no function.
        if (length > 0 && !command.function)
            failures.push_back("a command has no function");
        if (command.id != 0 || command.checked != 0)
            failures.push_back("a command's id or check flag is not 0");
        if (std::wstring(command.name) == L"About") {
            if (command.shortcut != nullptr)
                failures.push_back("the About command has a shortcut");
            about = command.function;
        }
    }
    if (!about)
        failures.push_back("no command is named \"About\"");
    return about;
}

#if defined(__i386__)
// Calls `function` with `count` 32-bit arguments pushed right to left and answers how many
// bytes of them the callee took off the stack: all of them for __stdcall, none for __cdecl.
extern "C" uint32_t CalleePoppedBytes(const void *function, const uint32_t *arguments, uint32_t count);
asm(R"(
    .text
    .globl _CalleePoppedBytes
_CalleePoppedBytes:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  movl %esp, %ebx
    call *8(%ebp)
    movl %esp, %eax
    subl %ebx, %eax
    movl %edi, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

void CheckCallingConventions(const Plugin &plugin, Failures &failures) {
    char name[8];
    wchar_t status[8];
    int count = 0;
    struct Case {
        int function;
        std::vector<uint32_t> arguments;
        uint32_t popped;  // bytes the callee removes: its arguments for __stdcall, 0 for __cdecl
    };
    const Case cases[] = {
        {0, {0, 0, 0}, 0},                             // setInfo: the three-handle record, by value
        {1, {}, 0},                                    // getName
        {2, {uint32_t(uintptr_t(&count))}, 0},         // getFuncsArray
        {3, {0}, 0},                                   // beNotified
        {4, {0, 0, 0}, 0},                             // messageProc
        {5, {}, 0},                                    // isUnicode
        {7, {0, uint32_t(uintptr_t(name)), 8}, 12},    // GetLexerName
        {8, {1, uint32_t(uintptr_t(status)), 8}, 12},  // GetLexerStatusText
        {9, {7}, 4},                                   // GetLexerFactory
        {10, {uint32_t(uintptr_t("Other"))}, 4},       // CreateLexer
        {11, {}, 0},                                   // GetNameSpace
        {12, {}, 0},                                   // GetLibraryPropertyNames
        {13, {uint32_t(uintptr_t("a")), uint32_t(uintptr_t("1"))}, 8},  // SetLibraryProperty
        {14, {1000}, 4},                                                // LexerNameFromID
    };
    for (const Case &c : cases) {
        const uint32_t popped =
            CalleePoppedBytes(reinterpret_cast<const void *>(plugin.functions[c.function]),
                              c.arguments.data(), uint32_t(c.arguments.size()));
        if (popped != c.popped)
            failures.push_back(std::string(exportNames[c.function]) + " took " + std::to_string(popped) +
                               " bytes off the stack, not " + std::to_string(c.popped));
    }

    // The lexer objects' operations are __stdcall too: the object pointer and the arguments
    // all go on the stack, and the callee takes them all off.
    LexerFactoryFunction factory = plugin.lexer.getLexerFactory(0);
    ILexer *lexer = factory ? factory() : nullptr;
    if (!lexer) {
        failures.push_back("no lexer object to check the operations' calling convention");
        return;
    }
    const uint32_t self = uint32_t(uintptr_t(lexer));
    const uint32_t fold = uint32_t(uintptr_t("fold")), one = uint32_t(uintptr_t("1"));
    struct Operation {
        int slot;
        const char *name;
        std::vector<uint32_t> arguments;
    };
    const Operation operations[] = {
        {0, "Version", {self}},
        {3, "PropertyType", {self, fold}},
        {5, "PropertySet", {self, fold, one}},
        {6, "DescribeWordListSets", {self}},
    };
    const void *const *table = *reinterpret_cast<const void *const *const *>(lexer);
    for (const Operation &operation : operations) {
        const uint32_t popped = CalleePoppedBytes(table[operation.slot], operation.arguments.data(),
                                                  uint32_t(operation.arguments.size()));
        const uint32_t want = uint32_t(4 * operation.arguments.size());
        if (popped != want)
            failures.push_back(std::string("ILexer::") + operation.name + " took " + std::to_string(popped) +
                               " bytes off the stack, not " + std::to_string(want));
    }
    lexer->Release();
}
#endif

void CheckVersionResource(const Plugin &plugin, Failures &failures) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(plugin.path.c_str(), &handle);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoW(plugin.path.c_str(), 0, size, data.data())) {
        failures.push_back("no version resource");
        return;
    }
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) || !fixed ||
        fixed->dwFileVersionMS != 0x00010001 || fixed->dwFileVersionLS != 0 ||
        fixed->dwProductVersionMS != 0x00010001 || fixed->dwProductVersionLS != 0)
        failures.push_back("the version numbers are not 1.1.0.0");
    struct Field {
        const wchar_t *name;
        const wchar_t *value;  // null: any text that is not empty
    };
    const Field fields[] = {
        {L"FileDescription", L"tintworks - lexer package for Notepad++"},
        {L"FileVersion", L"1.1.0.0"},
        {L"ProductVersion", L"1.1.0.0"},
        {L"InternalName", L"tintworks"},
        {L"ProductName", L"tintworks"},
        {L"OriginalFilename", L"tintworks.dll"},
        {L"CompanyName", nullptr},
        {L"LegalCopyright", nullptr},
    };
    for (const Field &field : fields) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + field.name;
        wchar_t *value = nullptr;
        if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void **>(&value), &length) || !value ||
            (field.value ? std::wstring(value) != field.value : *value == 0))
            failures.push_back("version field " + Narrow(field.name) + " is wrong");
    }
}

// The editor's messages to its main window that the plug-in sends, as the editor numbers them.
constexpr UINT editorMessages = WM_USER + 1000;
constexpr UINT editorGetPluginsConfigDir = editorMessages + 46;
constexpr UINT editorGetVersion = editorMessages + 50;
constexpr UINT editorGetDefaultBackground = editorMessages + 91;
constexpr UINT editorIsDarkModeEnabled = editorMessages + 107;

/// What the stand-in for the editor's main window answers.
struct EditorAnswers {
    LRESULT version = 0;
    std::wstring configDir;  // empty: the message is not answered
    LRESULT background = RGB(255, 255, 255);
    LRESULT darkMode = 0;
};
EditorAnswers editorAnswers;

LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case editorGetVersion:
            return editorAnswers.version;
        case editorGetPluginsConfigDir: {
            const std::wstring &dir = editorAnswers.configDir;
            if (dir.empty() || lParam == 0 || wParam <= dir.size())
                return FALSE;
            std::memcpy(reinterpret_cast<wchar_t *>(lParam), dir.c_str(), (dir.size() + 1) * sizeof(wchar_t));
            return TRUE;
        }
        case editorGetDefaultBackground:
            return editorAnswers.background;
        case editorIsDarkModeEnabled:
            return editorAnswers.darkMode;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

/// A window that answers the editor's messages from editorAnswers.
HWND CreateEditorWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = EditorWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TintworksTestEditorWindow";
    RegisterClassW(&windowClass);
    // Message-only: it needs no screen.
    return CreateWindowExW(0, windowClass.lpszClassName, L"stand-in editor", 0, 0, 0, 0, 0, HWND_MESSAGE,
                           nullptr, windowClass.hInstance, nullptr);
}

/// The objects of GetLexerFactory serve the fifth interface exactly when setInfo's window
/// answers a release with the fourth editing component, 7.7 up to 8.3.x.
void CheckFactoryInterfaces(const Plugin &plugin, Failures &failures) {
    HWND editor = CreateEditorWindow();
    if (!editor) {
        failures.push_back("cannot create the stand-in editor window");
        return;
    }
    struct Case {
        const char *release;
        LRESULT answer;
        int version;  // Version() of the objects: 0 first interface, 3 fifth
    };
    const Case cases[] = {
        {"7.6.6", MAKELONG(66, 7), 0}, {"7.7", MAKELONG(7, 7), 3},    {"8.3.3", MAKELONG(33, 8), 3},
        {"8.4", MAKELONG(4, 8), 0},    {"8.9.7", MAKELONG(97, 8), 0},
    };
    for (const Case &c : cases) {
        editorAnswers.version = c.answer;
        plugin.setInfo(HostInfoRecord{editor, nullptr, nullptr});
        for (unsigned int index = 0; index < 2; index++) {
            LexerFactoryFunction factory = plugin.lexer.getLexerFactory(index);
            // Version and Release are slots 0 and 1 of either interface.
            ILexer *lexer = factory ? factory() : nullptr;
            if (!lexer) {
                failures.push_back(std::string("release ") + c.release + ": no lexer object");
                continue;
            }
            if (lexer->Version() != c.version)
                failures.push_back(std::string("release ") + c.release + ": lexer " + std::to_string(index) +
                                   " answers Version " + std::to_string(lexer->Version()) + ", not " +
                                   std::to_string(c.version));
            lexer->Release();
        }
    }
    editorAnswers = EditorAnswers();
    // A host that is not the editor gets the first interface again.
    plugin.setInfo(HostInfoRecord{nullptr, nullptr, nullptr});
    LexerFactoryFunction factory = plugin.lexer.getLexerFactory(0);
    ILexer *lexer = factory ? factory() : nullptr;
    if (!lexer || lexer->Version() != 0)
        failures.push_back("after setInfo without a window the objects are not of the first interface");
    if (lexer)
        lexer->Release();
    DestroyWindow(editor);
}

void CheckExports(const Plugin &plugin, Failures &failures) {
    if (!plugin.getName() || std::wstring(plugin.getName()) != L"tintworks")
        failures.push_back("getName is not \"tintworks\"");
    if (plugin.isUnicode() != 1)
        failures.push_back("isUnicode is not 1");
    const UINT messages[] = {0, WM_USER, 0xFFFF};
    for (UINT message : messages) {
        if (plugin.messageProc(message, 1, 2) != 1)
            failures.push_back("messageProc did not answer 1");
    }
    unsigned char notification[64] = {};
    plugin.beNotified(notification);
    plugin.setInfo(HostInfoRecord{nullptr, nullptr, nullptr});
    AboutCommand(plugin, failures);
#if defined(__i386__)
    CheckCallingConventions(plugin, failures);
#endif
    CheckVersionResource(plugin, failures);
    CheckCatalogue(plugin.lexer, failures);
    CheckFactoryInterfaces(plugin, failures);
}

/// What the watcher saw of the About box.
struct BoxWatch {
    DWORD timeout = 0;
    HWND expectedOwner = nullptr;
    std::wstring screenshotPath;
    bool found = false;
    std::wstring className;
    HWND owner = nullptr;
    bool ownerDisabled = false;
    std::vector<std::wstring> statics;
    std::vector<std::wstring> buttons;
    bool icon = false;
    bool screenshotSaved = false;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM parameter) {
    BoxWatch &watch = *reinterpret_cast<BoxWatch *>(parameter);
    if (!IsWindowVisible(child))
        return TRUE;
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    wchar_t text[1024] = {};
    GetWindowTextW(child, text, 1024);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(className, L"Static") == 0) {
        // A message box may keep an empty icon control; only a loaded image is an icon.
        if ((style & SS_TYPEMASK) == SS_ICON) {
            if (SendMessageW(child, STM_GETICON, 0, 0) != 0)
                watch.icon = true;
        } else if (text[0])
            watch.statics.push_back(text);
    } else if (_wcsicmp(className, L"Button") == 0) {
        watch.buttons.push_back(text);
    }
    return TRUE;
}

bool SaveScreenshot(HWND window, const std::wstring &path) {
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;
    const int rowBytes = (width * 3 + 3) & ~3;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = DWORD(rowBytes * height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void *bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        GdiFlush();
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;  // "BM"
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + info.biSizeImage;
        FILE *out = _wfopen(path.c_str(), L"wb");
        if (out) {
            saved = fwrite(&file, sizeof(file), 1, out) == 1 && fwrite(&info, sizeof(info), 1, out) == 1 &&
                    fwrite(bits, info.biSizeImage, 1, out) == 1;
            saved = fclose(out) == 0 && saved;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

/// Waits for the About box while the command runs on the main thread, inspects it, takes
/// the screenshot and closes the box.
DWORD WINAPI WatchForBox(void *parameter) {
    BoxWatch &watch = *static_cast<BoxWatch *>(parameter);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < watch.timeout) {
        HWND box = FindWindowW(nullptr, L"About tintworks");
        if (box && IsWindowVisible(box)) {
            watch.found = true;
            Sleep(500);  // let it paint before the screenshot
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Sleep(200);
            wchar_t className[64] = {};
            GetClassNameW(box, className, 64);
            watch.className = className;
            watch.owner = GetWindow(box, GW_OWNER);
            watch.ownerDisabled = watch.expectedOwner && !IsWindowEnabled(watch.expectedOwner);
            EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(&watch));
            if (!watch.screenshotPath.empty())
                watch.screenshotSaved = SaveScreenshot(box, watch.screenshotPath);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(20);
    }
    return 0;
}

/// Runs the command on this thread, as the host's menu does, with a watcher on another.
void RunCommand(CommandFunction command, BoxWatch &watch) {
    HANDLE watcher = CreateThread(nullptr, 0, WatchForBox, &watch, 0, nullptr);
    command();
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
}

std::vector<std::wstring> Lines(const std::wstring &text) {
    std::vector<std::wstring> lines(1);
    for (wchar_t unit : text) {
        if (unit == L'\n')
            lines.emplace_back();
        else
            lines.back().push_back(unit);
    }
    return lines;
}

void CheckAbout(const Plugin &plugin, const char *screenshotPath, Failures &failures) {
    CommandFunction about = AboutCommand(plugin, failures);
    if (!about)
        return;

    // Before setInfo there is no host window, and the command shows nothing.
    BoxWatch before;
    before.timeout = 1500;
    RunCommand(about, before);
    if (before.found)
        failures.push_back("\"About\" before setInfo showed a box");

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TintworksTestHostWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"tintworks test host",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 400, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (!window) {
        failures.push_back("cannot create the host window");
        return;
    }
    // The views' handles are not windows at all: only the first member may be used.
    plugin.setInfo(HostInfoRecord{window, reinterpret_cast<HWND>(0x1110), reinterpret_cast<HWND>(0x2220)});

    BoxWatch after;
    after.timeout = 20000;
    after.expectedOwner = window;
    if (screenshotPath)
        after.screenshotPath = WindowsPath(screenshotPath);
    RunCommand(about, after);
    DestroyWindow(window);

    if (!after.found) {
        failures.push_back("no box captioned \"About tintworks\" appeared");
        return;
    }
    if (after.className != L"#32770")
        failures.push_back("the box is not a standard message box: " + Narrow(after.className));
    if (after.owner != window || !after.ownerDisabled)
        failures.push_back("the box is not modal and owned by the host window");
    if (after.icon)
        failures.push_back("the box shows an icon");
    if (after.buttons.size() != 1 || after.buttons[0] != L"OK")
        failures.push_back("the box does not have exactly one button, OK");
    const std::vector<std::wstring> want = {L"tintworks - syntax highlighting lexer package",
                                            L"Makefile lexer",
                                            L"MIB/ASN.1 lexer",
                                            L"",
                                            L"Version: 1.1.0.0",
                                            L""};
    if (after.statics.size() != 1) {
        failures.push_back("the box does not hold one text");
    } else {
        const std::vector<std::wstring> lines = Lines(after.statics[0]);
        for (size_t i = 0; i < want.size(); i++) {
            if (i >= lines.size() || lines[i] != want[i])
                failures.push_back("line " + std::to_string(i + 1) + " of the About text is wrong: \"" +
                                   (i < lines.size() ? Narrow(lines[i]) : std::string()) + "\"");
        }
        if (lines.size() != want.size() + 1 || lines.back().empty())
            failures.push_back("the About text does not end with one closing notice line");
    }
    if (screenshotPath && !after.screenshotSaved)
        failures.push_back(std::string("cannot save the screenshot to ") + screenshotPath);
}

std::string ReadBytes(const std::wstring &path, bool &found) {
    std::string bytes;
    FILE *in = _wfopen(path.c_str(), L"rb");
    found = in != nullptr;
    if (!in)
        return bytes;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), in)) > 0)
        bytes.append(buffer, got);
    fclose(in);
    return bytes;
}

bool WriteBytes(const std::wstring &path, const std::string &bytes) {
    FILE *out = _wfopen(path.c_str(), L"wb");
    if (!out)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return fclose(out) == 0 && written;
}

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// setInfo writes the configuration file the release ships into the folder the editor
/// answers, in the palette of the editor's background, where the editor finds none; a file
/// that is there follows the editor's theme where it holds our colours, and keeps the
/// user's.
void CheckConfiguration(const Plugin &plugin, const char *lightPath, const char *darkPath,
                        const char *scratchPath, Failures &failures) {
    bool found = false;
    const std::string light = ReadBytes(WindowsPath(lightPath), found);
    const std::string dark = found ? ReadBytes(WindowsPath(darkPath), found) : std::string();
    if (!found || light.empty() || dark.empty()) {
        failures.push_back("cannot read the shipped configuration files");
        return;
    }
    const std::wstring scratch = WindowsPath(scratchPath);
    CreateDirectoryW(scratch.c_str(), nullptr);
    // The user's own settings folder, where the editor also looks, stays in the scratch folder.
    const std::wstring appData = scratch + L"\\appdata";
    SetEnvironmentVariableW(L"APPDATA", appData.c_str());
    const std::wstring folder = scratch + L"\\settings\\plugins\\Config";
    const std::wstring written = folder + L"\\tintworks.xml";
    DeleteFileW(written.c_str());
    DeleteFileW((appData + L"\\Notepad++\\plugins\\Config\\tintworks.xml").c_str());

    HWND editor = CreateEditorWindow();
    if (!editor) {
        failures.push_back("cannot create the stand-in editor window");
        return;
    }
    editorAnswers.version = MAKELONG(97, 8);
    auto start = [&](const char *what, LRESULT background, const std::string &want) {
        editorAnswers.background = background;
        plugin.setInfo(HostInfoRecord{editor, nullptr, nullptr});
        bool there = false;
        const std::string got = ReadBytes(written, there);
        if (!there)
            failures.push_back(std::string(what) + ": no file written");
        else if (got != want)
            failures.push_back(std::string(what) + ": the written file is not the expected one");
    };

    // Not answered: nothing is written, and nothing fails.
    editorAnswers.configDir.clear();
    plugin.setInfo(HostInfoRecord{editor, nullptr, nullptr});
    if (GetFileAttributesW(written.c_str()) != INVALID_FILE_ATTRIBUTES)
        failures.push_back("a file was written without a folder from the editor");

    // The folder and its parents are made.
    editorAnswers.configDir = folder;
    start("light editor", RGB(255, 255, 255), light);
    // A user's colours stay, whatever the editor says now.
    const std::string edited = Replaced(light, "Color=\"", "Color=\"0");
    if (!WriteBytes(written, edited))
        failures.push_back("cannot change the written file");
    start("second start", RGB(0x22, 0x26, 0x2e), edited);
    // Ours follow the theme, and back.
    const std::string darkOnEditor =
        Replaced(Replaced(dark, "bgColor=\"22262E\"", "bgColor=\"3F3F3F\""), "bg=22262E", "bg=3F3F3F");
    WriteBytes(written, light);
    start("a theme of a dark background", RGB(0x3f, 0x3f, 0x3f), darkOnEditor);
    start("a light theme again", RGB(255, 255, 255), light);
    // Without an answer the theme is unknown: the file stays.
    start("no background, a file there", 0, light);

    DeleteFileW(written.c_str());
    start("dark editor", RGB(0x22, 0x26, 0x2e), dark);
    DeleteFileW(written.c_str());
    // Styles without a background of their own take the editor's.
    start("dark editor of another background", RGB(0x3f, 0x3f, 0x3f), darkOnEditor);
    DeleteFileW(written.c_str());
    // 7.6.6 answers 0 while it loads its plug-ins: no answer, the shipped files.
    start("no background", 0, light);
    DeleteFileW(written.c_str());
    editorAnswers.darkMode = 1;
    start("no background in dark mode", 0, dark);
    DeleteFileW(written.c_str());
    editorAnswers.darkMode = 0;

    // A file in the user's settings folder is found there: nothing is written.
    const std::wstring userFolder = appData + L"\\Notepad++\\plugins\\Config";
    CreateDirectoryW(appData.c_str(), nullptr);
    CreateDirectoryW((appData + L"\\Notepad++").c_str(), nullptr);
    CreateDirectoryW((appData + L"\\Notepad++\\plugins").c_str(), nullptr);
    CreateDirectoryW(userFolder.c_str(), nullptr);
    WriteBytes(userFolder + L"\\tintworks.xml", light);
    plugin.setInfo(HostInfoRecord{editor, nullptr, nullptr});
    if (GetFileAttributesW(written.c_str()) != INVALID_FILE_ATTRIBUTES)
        failures.push_back("a file was written although %APPDATA% holds one");
    DeleteFileW((userFolder + L"\\tintworks.xml").c_str());

    // A folder that cannot be made (a file is in its way) fails quietly.
    const std::wstring blocked = scratch + L"\\blocked";
    WriteBytes(blocked, "a file");
    editorAnswers.configDir = blocked + L"\\Config";
    plugin.setInfo(HostInfoRecord{editor, nullptr, nullptr});
    if (GetFileAttributesW((blocked + L"\\Config\\tintworks.xml").c_str()) != INVALID_FILE_ATTRIBUTES)
        failures.push_back("a file was written under a file");

    editorAnswers = EditorAnswers();
    plugin.setInfo(HostInfoRecord{nullptr, nullptr, nullptr});
    DestroyWindow(editor);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: windows_test_host exports <dll>\n"
                 "       windows_test_host corpus <dll> <corpus dir> <records dir>\n"
                 "       windows_test_host about <dll> [<screenshot.bmp>]\n"
                 "       windows_test_host config <dll> <light.xml> <dark.xml> <scratch dir>\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    Failures failures;
    Plugin plugin;
    int records = 0;
    if (Load(argv[2], plugin, failures)) {
        if (command == "exports" && argc == 3)
            CheckExports(plugin, failures);
        else if (command == "corpus" && argc == 5)
            records = DumpCorpus(plugin.lexer, argv[3], argv[4], failures);
        else if (command == "config" && argc == 6)
            CheckConfiguration(plugin, argv[3], argv[4], argv[5], failures);
        else if (command == "about" && (argc == 3 || argc == 4))
            CheckAbout(plugin, argc == 4 ? argv[3] : nullptr, failures);
        else
            return Usage();
    }
    // Unloading runs the library's detach notification and its runtime's clean-up.
    if (plugin.module && !FreeLibrary(plugin.module))
        failures.push_back("FreeLibrary failed");
    for (const std::string &failure : failures)
        std::printf("FAIL: %s\n", failure.c_str());
    if (failures.empty() && command == "corpus")
        std::printf("corpus: %d records written\n", records);
    else if (failures.empty())
        std::printf("%s: all checks held\n", command.c_str());
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}
