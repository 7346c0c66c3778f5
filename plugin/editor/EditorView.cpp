/*
 * Wraps window messages to the host and its editing component in typed calls. The view's methods
 * go through Send, which answers 0 without a window, so a view made before the handles are known
 * behaves like an empty document. CurrentDocumentOf asks the host's main window instead, in steps
 * that build on one another: the buffer id, the path of that buffer, then the current language
 * and, through its name, the lexer. Utf8 and Utf16 convert between the host's wide strings and
 * UTF-8.
 */
#include "EditorView.h"

#include <vector>

#include "HostMessages.h"
#include "LexerList.h"
#include "ViewMessages.h"

EditorView EditorView::Current(const EditorWindows &editor) {
    // Stays 0 when there is no main window to ask, which picks the primary view.
    int which = 0;
    if (editor.main)
        SendMessageW(editor.main, hostGetCurrentView, 0, reinterpret_cast<LPARAM>(&which));
    return EditorView(which == 1 ? editor.secondary : editor.primary);
}

LRESULT EditorView::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return window ? SendMessageW(window, message, wParam, lParam) : 0;
}

std::string_view EditorView::Text() const {
    const LRESULT length = Send(view::GetLength);
    const char *text = reinterpret_cast<const char *>(Send(view::GetCharacterPointer));
    if (!text || length <= 0)
        return std::string_view();
    return std::string_view(text, size_t(length));
}

std::string EditorView::CopyOfText() const {
    const LRESULT length = Send(view::GetLength);
    if (length <= 0)
        return std::string();
    // Copied from both sides of the gap the component keeps at the caret, which stays there
    // for the next key (the character pointer would move it to the end).
    std::string text(size_t(length) + 1, '\0');
    // The buffer has one byte more than the text, for the terminating zero. The answer counts only
    // when it is below the length: for a text of 10 bytes, answers of 10 and 11 both leave 10
    // bytes, so the zero never stays in the string, while 7 leaves 7.
    const LRESULT got = Send(view::GetText, WPARAM(length + 1), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got >= 0 && got < length ? size_t(got) : size_t(length));
    return text;
}

int32_t EditorView::Caret() const {
    return int32_t(Send(view::GetCurrentPos));
}

int32_t EditorView::LineOf(int32_t position) const {
    return int32_t(Send(view::LineFromPosition, WPARAM(position)));
}

int32_t EditorView::LineStart(int32_t line) const {
    return int32_t(Send(view::PositionFromLine, WPARAM(line)));
}

int EditorView::StyleAt(int32_t position) const {
    return int(Send(view::GetStyleAt, WPARAM(position)));
}

// A position outside the text is moved to its nearer end, since callers may hold one from before
// an edit that shortened the document.
void EditorView::GoTo(int32_t position) const {
    const int32_t length = int32_t(Send(view::GetLength));
    if (position > length)
        position = length;
    if (position < 0)
        position = 0;
    const int32_t line = LineOf(position);
    // Unfolding comes before the window's first line is read, because it can change which lines
    // show.
    Send(view::EnsureVisibleEnforcePolicy, WPARAM(line));
    // The line a few lines below the window's top, so that what leads to it shows too.
    const LRESULT first = Send(view::GetFirstVisibleLine);
    const LRESULT shown = Send(view::LinesOnScreen);
    if (line < first || line >= first + shown)
        Send(view::SetFirstVisibleLine, WPARAM(line > 3 ? line - 3 : 0));
    Send(view::GotoPos, WPARAM(position));
}

void EditorView::ShowTip(int32_t position, const std::string &text) const {
    Send(view::CallTipShow, WPARAM(position), reinterpret_cast<LPARAM>(text.c_str()));
}

void EditorView::CancelTip() const {
    Send(view::CallTipCancel);
}

bool EditorView::TipShown() const {
    return Send(view::CallTipActive) != 0;
}

COLORREF EditorView::TextColour() const {
    return COLORREF(Send(view::StyleGetFore, view::styleDefault));
}

COLORREF EditorView::BackgroundColour() const {
    return COLORREF(Send(view::StyleGetBack, view::styleDefault));
}

namespace {

/// The lexer whose catalogue name the host gives language `language`, or null.
const LexerDescriptor *LexerOfLanguage(HWND main, int language) {
    // Without a buffer the host answers with the name's length alone. A name over 64 characters is
    // not looked up.
    const LRESULT length = SendMessageW(main, hostGetLanguageName, WPARAM(language), 0);
    if (length <= 0 || length > 64)
        return nullptr;
    std::vector<wchar_t> name(size_t(length) + 1, L'\0');
    SendMessageW(main, hostGetLanguageName, WPARAM(language), reinterpret_cast<LPARAM>(name.data()));
    return FindLexer(Utf8(std::wstring(name.data())).c_str());
}

}  // namespace

CurrentDocument CurrentDocumentOf(const EditorWindows &editor) {
    CurrentDocument document;
    if (!editor.main)
        return document;
    document.buffer = intptr_t(SendMessageW(editor.main, hostGetCurrentBuffer, 0, 0));
    std::vector<wchar_t> path(MAX_PATH + 1, L'\0');
    if (SendMessageW(editor.main, hostGetBufferPath, WPARAM(document.buffer),
                     reinterpret_cast<LPARAM>(path.data())) >= 0)
        document.path = path.data();
    // Keeps -1 if the host writes nothing, and then no lexer is looked up.
    int language = -1;
    SendMessageW(editor.main, hostGetCurrentLanguage, 0, reinterpret_cast<LPARAM>(&language));
    document.lexer = language >= 0 ? LexerOfLanguage(editor.main, language) : nullptr;
    return document;
}

// "C:\src\rules.mk" gives "C:\src", without the slash; a bare title such as "new 1" gives an empty
// string.
std::wstring FolderOf(const std::wstring &path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::string Utf8(const std::wstring &text) {
    if (text.empty())
        return std::string();
    // The first call measures, the second converts. The length is passed explicitly, so no
    // terminating zero is counted or written into the result. Empty text has returned already, as
    // the API treats a length of 0 as an error.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &narrow[0], size, nullptr, nullptr);
    return narrow;
}

std::wstring Utf16(std::string_view text) {
    if (text.empty())
        return std::wstring();
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], size);
    return wide;
}
