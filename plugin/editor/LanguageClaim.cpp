#include "LanguageClaim.h"

#include "FileNames.h"

const LexerDescriptor *ClaimedLexer(const std::string &path, GivenLanguage given) {
    if (given == GivenLanguage::Other)
        return nullptr;
    const std::string::size_type slash = path.find_last_of("\\/");
    return LexerForFileName(slash == std::string::npos ? path : path.substr(slash + 1));
}

#if defined(_WIN32)
#include <set>
#include <vector>

#include "EditorLanguages.h"
#include "HostMessages.h"

namespace {

/// Buffers already decided: each is claimed at most once.
std::set<uintptr_t> decided;

std::string Utf8(const std::wstring &wide) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), &text[0], size, nullptr, nullptr);
    return text;
}

std::wstring PathOf(HWND host, uintptr_t buffer) {
    const LRESULT length = SendMessageW(host, hostGetBufferPath, WPARAM(buffer), 0);
    if (length <= 0 || length > 32767)
        return std::wstring();
    std::vector<wchar_t> path(size_t(length) + 1, L'\0');
    SendMessageW(host, hostGetBufferPath, WPARAM(buffer), reinterpret_cast<LPARAM>(path.data()));
    path.back() = L'\0';
    return std::wstring(path.data());
}

GivenLanguage Given(HWND host, int langType) {
    if (langType == 0)
        return GivenLanguage::PlainText;
    // External languages come after the built-in ones; one of them may be called so too.
    const int firstExternal = FirstExternalLanguage(host);
    if (firstExternal > 0 && langType < firstExternal && LanguageName(host, langType) == L"Makefile")
        return GivenLanguage::BuiltInMakefile;
    return GivenLanguage::Other;
}

void Decide(HWND host, uintptr_t buffer) {
    // The menu command switches the current buffer only.
    if (uintptr_t(SendMessageW(host, hostGetCurrentBuffer, 0, 0)) != buffer)
        return;
    const LexerDescriptor *lexer =
        ClaimedLexer(Utf8(PathOf(host, buffer)),
                     Given(host, int(SendMessageW(host, hostGetBufferLanguage, WPARAM(buffer), 0))));
    const EditorLanguage *language = lexer ? &LanguageOf(host, *lexer) : nullptr;
    // Until the editor can say which command is ours, the buffer waits for its next showing.
    if (language && language->externalIndex < 0)
        return;
    decided.insert(buffer);
    if (language)
        SendMessageW(host, WM_COMMAND, WPARAM(hostExternalLanguageCommand + UINT(language->externalIndex)),
                     0);
}

}  // namespace

void ClaimOnFileOpened(HWND host, uintptr_t buffer) {
    // A buffer id may be reused for a file opened later.
    decided.erase(buffer);
    Decide(host, buffer);
}

void ClaimOnBufferActivated(HWND host, uintptr_t buffer) {
    if (!decided.count(buffer))
        Decide(host, buffer);
}
#endif
