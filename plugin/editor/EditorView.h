// The editor around the plug-in's features: its windows, the current view and document, and
// the editing component's messages the features send, each in one place.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "LexerDescriptor.h"

/// The host's main window and its two editing views, as setInfo hands them over.
struct EditorWindows {
    HWND main = nullptr;
    HWND primary = nullptr;
    HWND secondary = nullptr;
};

/// One editing view and the messages the features send it.
class EditorView {
public:
    explicit EditorView(HWND window) : window(window) {}

    /// The view the user works in now, or one without a window before setInfo.
    static EditorView Current(const EditorWindows &editor);

    HWND Window() const { return window; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    /// The whole text, without copying it: valid until the next change of the document.
    std::string_view Text() const;
    /// A copy of the whole text, for a thread of our own to read.
    std::string CopyOfText() const;
    int32_t Caret() const;
    int32_t LineOf(int32_t position) const;
    int32_t LineStart(int32_t line) const;
    int StyleAt(int32_t position) const;
    /// Puts the caret at `position`, unfolding and scrolling to show its line.
    void GoTo(int32_t position) const;

    void ShowTip(int32_t position, const std::string &text) const;
    void CancelTip() const;
    bool TipShown() const;

    /// The colours of the theme's default text, as COLORREFs.
    COLORREF TextColour() const;
    COLORREF BackgroundColour() const;

private:
    HWND window;
};

/// The document the user works in: the host's buffer id, its file, and our lexer when the
/// editor shows it in one of our languages (null for every other language).
struct CurrentDocument {
    intptr_t buffer = 0;
    std::wstring path;  // the full path; a new document has only its title
    const LexerDescriptor *lexer = nullptr;
};

CurrentDocument CurrentDocumentOf(const EditorWindows &editor);

/// The folder of `path` (up to its last backslash or slash), or empty.
std::wstring FolderOf(const std::wstring &path);

std::string Utf8(const std::wstring &text);
std::wstring Utf16(std::string_view text);
