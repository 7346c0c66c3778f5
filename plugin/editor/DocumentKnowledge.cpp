#include "DocumentKnowledge.h"

#include <cstring>
#include <vector>

#include "HostMessages.h"
#include "MibPathSettings.h"
#include "TipText.h"

namespace {

bool IsMake(const CurrentDocument &document) {
    return document.lexer && std::strcmp(document.lexer->name, "Make") == 0;
}

Outline OutlineOf(const CurrentDocument &document, std::string_view text) {
    return document.lexer && document.lexer->outline ? document.lexer->outline(text) : Outline();
}

/// Creates `path` holding `bytes` unless a file is there.
void WriteNewFile(const std::wstring &path, const std::string &bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

void DocumentKnowledge::Start(const EditorWindows &editor) {
    std::vector<wchar_t> folder(MAX_PATH + 1, L'\0');
    if (!editor.main ||
        !SendMessageW(editor.main, hostGetPluginsConfigDir, MAX_PATH,
                      reinterpret_cast<LPARAM>(folder.data())) ||
        !folder[0])
        return;
    settingsFile = std::wstring(folder.data()) + L"\\" + mibPathFileName;
    WriteNewFile(settingsFile, MibPathSettingsText());
}

std::string DocumentKnowledge::TipAt(const CurrentDocument &document, std::string_view text,
                                     int32_t position) {
    if (IsMake(document))
        return MakeTipAt(text, OutlineOf(document, text), position);
    return std::string();
}

DefinitionPlace DocumentKnowledge::DefinitionAt(const CurrentDocument &document, std::string_view text,
                                                int32_t position) {
    if (IsMake(document))
        return MakeDefinitionAt(text, OutlineOf(document, text), position, Utf8(FolderOf(document.path)));
    return DefinitionPlace();
}
