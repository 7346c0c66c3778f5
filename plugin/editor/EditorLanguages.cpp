/*
 * Matches the catalogue's lexers to the numbers the host gave them: a language type, found by
 * asking for the names of types, and an index among the Language menu's external commands. Every
 * lookup first runs Find, which fills a shared table and searches again on later calls for
 * whatever is still missing. Once each lexer has both numbers, the host is not searched again. The
 * table has no lock, so calls must come from one thread at a time.
 */
#include "EditorLanguages.h"

#include <vector>

#include "HostMessages.h"
#include "LexerList.h"

namespace {

// Well above the built-in languages of any release (below 100 in 8.9.7).
constexpr int langTypeLimit = 512;
constexpr int externalLimit = 256;

EditorLanguage languages[lexerCount];
bool found = false;

std::wstring Wide(const char *text) {
    std::wstring wide;
    // Each byte becomes one unit, which is right for ASCII names; the cast keeps bytes above 127
    // from turning negative.
    for (const char *p = text; *p; p++)
        wide += wchar_t(static_cast<unsigned char>(*p));
    return wide;
}

std::wstring Wide(const char16_t *text) {
    std::wstring wide;
    for (const char16_t *p = text; *p; p++)
        wide += wchar_t(*p);
    return wide;
}

/// A menu item's text as shown, without its access key marks and shortcut.
std::wstring MenuText(HMENU menu, UINT command) {
    wchar_t text[256] = {};
    if (GetMenuStringW(menu, command, text, 255, MF_BYCOMMAND) <= 0)
        return std::wstring();
    std::wstring shown;
    // The text ends at the tab before the shortcut: "&Make\tCtrl+M" gives "Make".
    for (const wchar_t *p = text; *p && *p != L'\t'; p++) {
        if (*p != L'&')
            shown += *p;
    }
    return shown;
}

/// The index of the Language menu's command that shows `lexer`: by its name in current
/// releases, by its status text in older ones.
int ExternalIndex(HWND host, const LexerDescriptor &lexer) {
    const HMENU menu = GetMenu(host);
    if (!menu)
        return -1;
    const std::wstring name = Wide(lexer.name), status = Wide(lexer.statusText);
    for (int k = 0; k < externalLimit; k++) {
        const std::wstring text = MenuText(menu, hostExternalLanguageCommand + UINT(k));
        if (text == name || text == status)
            return k;
    }
    return -1;
}

void Find(HWND host) {
    if (found)
        return;
    bool all = true;
    for (int32_t i = 0; i < lexerCount; i++) {
        EditorLanguage &language = languages[i];
        // Done on the first pass only, so that numbers found by an earlier, incomplete search are
        // kept.
        if (!language.lexer)
            language = {lexerList[i], -1, -1};
        const std::wstring name = Wide(lexerList[i]->name);
        // The search stops at the first type whose name matches, and is skipped when the type is
        // already known.
        for (int type = 1; type < langTypeLimit && language.langType < 0; type++) {
            if (LanguageName(host, type) == name)
                language.langType = type;
        }
        if (language.externalIndex < 0)
            language.externalIndex = ExternalIndex(host, *lexerList[i]);
        all = all && language.langType >= 0 && language.externalIndex >= 0;
    }
    // Asked again until the editor has its menus.
    found = all;
}

}  // namespace

std::wstring LanguageName(HWND host, int langType) {
    const LRESULT length = SendMessageW(host, hostGetLanguageName, WPARAM(langType), 0);
    // The first call asks only for the length; no answer or an implausibly long one gives an empty
    // name.
    if (length <= 0 || length > 1024)
        return std::wstring();
    std::vector<wchar_t> name(size_t(length) + 1, L'\0');
    SendMessageW(host, hostGetLanguageName, WPARAM(langType), reinterpret_cast<LPARAM>(name.data()));
    name.back() = L'\0';
    return std::wstring(name.data());
}

// Lexers are compared by address, so the descriptor must be the catalogue's own object; a copy
// gets the unknown entry with -1 for both numbers.
const EditorLanguage &LanguageOf(HWND host, const LexerDescriptor &lexer) {
    Find(host);
    for (const EditorLanguage &language : languages) {
        if (language.lexer == &lexer)
            return language;
    }
    static const EditorLanguage unknown = {nullptr, -1, -1};
    return unknown;
}

const LexerDescriptor *LexerOfLanguage(HWND host, int langType) {
    Find(host);
    for (const EditorLanguage &language : languages) {
        // The first test keeps a langType of -1 from matching a lexer the host has not numbered
        // yet.
        if (language.langType >= 0 && language.langType == langType)
            return language.lexer;
    }
    return nullptr;
}

int FirstExternalLanguage(HWND host) {
    Find(host);
    for (const EditorLanguage &language : languages) {
        // One lexer with both numbers is enough, as external types are taken to be consecutive:
        // type 90 at index 3 puts the first at 87.
        if (language.langType >= 0 && language.externalIndex >= 0)
            return language.langType - language.externalIndex;
    }
    return -1;
}
