#include "ConfigurationInstall.h"

#include <string>
#include <vector>

#include "ConfigurationUpdate.h"
#include "ConfigurationXml.h"
#include "HostMessages.h"
#include "PaletteChoice.h"

namespace {

const wchar_t fileName[] = L"tintworks.xml";
const wchar_t configFolder[] = L"\\plugins\\Config\\";
constexpr DWORD pathRoom = 32768;  // the longest path Windows allows, in units

bool Exists(const std::wstring &path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::wstring &path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/// The folder of the editor's executable, or empty.
std::wstring ExecutableFolder() {
    std::vector<wchar_t> path(pathRoom);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), pathRoom);
    if (length == 0 || length >= pathRoom)
        return std::wstring();
    const std::wstring file(path.data(), length);
    const size_t slash = file.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash);
}

/// %APPDATA%, or empty.
std::wstring AppDataFolder() {
    std::vector<wchar_t> path(pathRoom);
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", path.data(), pathRoom);
    return length == 0 || length >= pathRoom ? std::wstring() : std::wstring(path.data(), length);
}

/// Makes `folder` with every missing parent; whether it is there afterwards.
bool MakeFolders(const std::wstring &folder) {
    for (size_t i = 1; i < folder.size(); i++) {
        // Drive roots and the server part of a network path already exist or never will.
        if ((folder[i] == L'\\' || folder[i] == L'/') && folder[i - 1] != L':' && folder[i - 1] != L'\\')
            CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    return IsFolder(folder);
}

/// Creates `path`, which must not exist yet, holding `bytes`.
bool WriteNewFile(const std::wstring &path, const std::string &bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool complete = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                          written == DWORD(bytes.size());
    CloseHandle(file);
    // A file cut short would make the editor refuse the plug-in; it is ours to remove.
    if (!complete)
        DeleteFileW(path.c_str());
    return complete;
}

/// The whole of `path`; false when it cannot be read.
bool ReadWholeFile(const std::wstring &path, std::string &bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool read = GetFileSizeEx(file, &size) && size.QuadPart < (1 << 26);
    if (read) {
        bytes.assign(size_t(size.QuadPart), '\0');
        DWORD got = 0;
        read = bytes.empty() ||
               (ReadFile(file, &bytes[0], DWORD(bytes.size()), &got, nullptr) && got == DWORD(bytes.size()));
    }
    CloseHandle(file);
    return read;
}

/// Replaces `path` by a file holding `bytes`, written beside it first, so that a failure
/// leaves the old file whole.
bool ReplaceWholeFile(const std::wstring &path, const std::string &bytes) {
    const std::wstring written = path + L".new";
    DeleteFileW(written.c_str());
    if (!WriteNewFile(written, bytes))
        return false;
    if (MoveFileExW(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(written.c_str());
    return false;
}

/// The folder the editor names for plug-in settings, without a closing separator, or empty.
std::wstring AnsweredFolder(HWND host) {
    // What the answer says is not relied on: the folder written, or nothing, is.
    std::vector<wchar_t> answer(pathRoom, L'\0');
    SendMessageW(host, hostGetPluginsConfigDir, pathRoom - 1, reinterpret_cast<LPARAM>(answer.data()));
    std::wstring folder(answer.data());
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

/// The file the editor reads: beside the executable first, then the user's, then in the
/// folder it names; empty when none is there.
std::wstring ExistingConfiguration(HWND host) {
    const std::wstring executable = ExecutableFolder();
    if (!executable.empty() && Exists(executable + configFolder + fileName))
        return executable + configFolder + fileName;
    const std::wstring appData = AppDataFolder();
    if (!appData.empty() && Exists(appData + L"\\Notepad++" + configFolder + fileName))
        return appData + L"\\Notepad++" + configFolder + fileName;
    const std::wstring answered = AnsweredFolder(host);
    if (!answered.empty() && Exists(answered + L"\\" + fileName))
        return answered + L"\\" + fileName;
    return std::wstring();
}

/// Brings the file at `path` up to date; its text afterwards, empty when unreadable.
std::string Update(const std::wstring &path, const PaletteChoice *theme, bool &changed) {
    std::string text;
    if (!ReadWholeFile(path, text))
        return std::string();
    const std::string updated = UpdatedConfiguration(text, theme);
    changed = updated != text && ReplaceWholeFile(path, updated);
    return changed ? updated : text;
}

void Install(HWND host) {
    const LRESULT background = SendMessageW(host, hostGetDefaultBackground, 0, 0);
    const bool darkMode = SendMessageW(host, hostIsDarkModeEnabled, 0, 0) != 0;
    const PaletteChoice choice = ChoosePalette(uint32_t(background), darkMode);
    const std::wstring existing = ExistingConfiguration(host);
    if (!existing.empty()) {
        // Without a background from the editor its theme is unknown: only what is missing is
        // added then.
        bool changed = false;
        Update(existing, (background & 0xFFFFFF) != 0 ? &choice : nullptr, changed);
        return;
    }
    const std::wstring folder = AnsweredFolder(host);
    if (folder.empty() || !MakeFolders(folder))
        return;
    WriteNewFile(folder + L"\\" + fileName, ConfigurationXml(choice.palette, choice.background));
}

}  // namespace

void InstallConfiguration(HWND host) {
    if (!host)
        return;
    // Nothing may escape into the editor: without the file it says what it says anyway.
    try {
        Install(host);
    } catch (...) {
    }
}

std::string ConfigurationForTheme(HWND host, const PaletteChoice &theme, bool &changed) {
    changed = false;
    try {
        const std::wstring existing = ExistingConfiguration(host);
        return existing.empty() ? std::string() : Update(existing, &theme, changed);
    } catch (...) {
        return std::string();
    }
}
