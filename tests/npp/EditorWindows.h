#pragma once

#include <windows.h>

#include <string>
#include <vector>

/// The running editor seen from another process: its main window, its main editing view and
/// a handle on its process with the rights the probe needs.
struct Editor {
    HWND main = nullptr;
    HWND view = nullptr;
    DWORD processId = 0;
    HANDLE process = nullptr;
};

/// A dialog box on the screen, with the texts of its controls.
struct Dialog {
    HWND window = nullptr;
    std::string caption;
    std::vector<std::string> texts;
};

/// Finds the editor's visible main window and its first editing view, and opens its process.
bool FindEditor(Editor &editor);

/// The visible dialog boxes of every process but this one: in a private wine prefix, those
/// are the editor's (a message box may come up before its main window does).
std::vector<Dialog> OpenDialogs();

/// Sends a message and waits at most `milliseconds` for the answer; false on a timeout.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result,
          UINT milliseconds = 30000);

std::string Utf8(const std::wstring &text);
