/*
 * Finds the editor's windows and the open dialog boxes of other processes, and sends messages that
 * cannot block the caller for good. The enumeration callbacks have no state of their own: each
 * gets the address of its result through the LPARAM, and its return value says whether the
 * enumeration goes on. Text leaves here as UTF-8.
 */
#include "EditorWindows.h"

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One unit more than the length, for the terminating null that GetWindowTextW writes; its
    // return value then trims the string to what was copied.
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

BOOL CALLBACK FirstView(HWND child, LPARAM found) {
    if (ClassOf(child) != L"Scintilla")
        return TRUE;
    *reinterpret_cast<HWND *>(found) = child;
    // FALSE ends the enumeration, so the first view found is the one kept.
    return FALSE;
}

BOOL CALLBACK CollectText(HWND child, LPARAM texts) {
    const std::wstring text = TextOf(child);
    if (!text.empty())
        reinterpret_cast<std::vector<std::string> *>(texts)->push_back(Utf8(text));
    return TRUE;
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM dialogs) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // "#32770" is the window class of the system's standard dialog boxes, message boxes included.
    if (owner == GetCurrentProcessId() || !IsWindowVisible(window) || ClassOf(window) != L"#32770")
        return TRUE;
    Dialog dialog;
    dialog.window = window;
    dialog.caption = Utf8(TextOf(window));
    EnumChildWindows(window, CollectText, LPARAM(&dialog.texts));
    reinterpret_cast<std::vector<Dialog> *>(dialogs)->push_back(dialog);
    return TRUE;
}

}  // namespace

bool FindEditor(Editor &editor) {
    HWND main = FindWindowW(L"Notepad++", nullptr);
    if (!main || !IsWindowVisible(main))
        return false;
    HWND view = nullptr;
    EnumChildWindows(main, FirstView, LPARAM(&view));
    if (!view)
        return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    // The memory rights serve RemoteBuffer, SYNCHRONIZE lets a caller wait for the process to end,
    // and the query right lets it read the exit code.
    HANDLE process = OpenProcess(
        PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE,
        FALSE, processId);
    if (!process)
        return false;
    // The old handle is closed only once the new one is open, so a failed call leaves editor as it
    // was.
    if (editor.process)
        CloseHandle(editor.process);
    editor.main = main;
    editor.view = view;
    editor.processId = processId;
    editor.process = process;
    return true;
}

std::vector<Dialog> OpenDialogs() {
    std::vector<Dialog> dialogs;
    EnumWindows(CollectDialog, LPARAM(&dialogs));
    return dialogs;
}

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result, UINT milliseconds) {
    DWORD_PTR answer = 0;
    // On failure result is left untouched.
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, milliseconds, &answer))
        return false;
    result = LRESULT(answer);
    return true;
}

std::string Utf8(const std::wstring &text) {
    if (text.empty())
        return std::string();
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted; a length of 0 would be an error, hence the early return above.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &narrow[0], size, nullptr, nullptr);
    return narrow;
}
