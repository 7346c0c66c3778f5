#include "ConfigurationInstall.h"

#include <string>
#include <vector>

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

void Install(HWND host) {
    const std::wstring executable = ExecutableFolder();
    if (!executable.empty() && Exists(executable + configFolder + fileName))
        return;
    const std::wstring appData = AppDataFolder();
    if (!appData.empty() && Exists(appData + L"\\Notepad++" + configFolder + fileName))
        return;

    // What the answer says is not relied on: the folder written, or nothing, is.
    std::vector<wchar_t> answer(pathRoom, L'\0');
    SendMessageW(host, hostGetPluginsConfigDir, pathRoom - 1, reinterpret_cast<LPARAM>(answer.data()));
    std::wstring folder(answer.data());
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    if (folder.empty() || !MakeFolders(folder))
        return;

    const LRESULT background = SendMessageW(host, hostGetDefaultBackground, 0, 0);
    const bool darkMode = SendMessageW(host, hostIsDarkModeEnabled, 0, 0) != 0;
    const PaletteChoice choice = ChoosePalette(uint32_t(background), darkMode);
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
