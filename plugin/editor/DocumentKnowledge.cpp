/*
 * Answers questions about a document by choosing on its lexer's name: Makefiles are served from
 * the outline of their text, MIB modules from a parsed record and a resolver over the MIB path.
 * The text is parsed anew for each question, so positions fit the text passed in. ResolverFor
 * keeps the index and resolver between questions and builds them again only when the list of
 * folders differs or Close has dropped them. Start sets the settings file's path; until then that
 * source of folders is skipped.
 */
#include "DocumentKnowledge.h"

#include <cstdlib>
#include <cstring>

#include "HostMessages.h"
#include "MibKnowledge.h"
#include "MibPathSettings.h"
#include "ModuleIndex.h"
#include "OidResolver.h"
#include "TipText.h"

namespace {

bool IsLexer(const CurrentDocument &document, const char *name) {
    return document.lexer && std::strcmp(document.lexer->name, name) == 0;
}

Outline OutlineOf(const CurrentDocument &document, std::string_view text) {
    return document.lexer && document.lexer->outline ? document.lexer->outline(text) : Outline();
}

/// Creates `path` holding `bytes` unless a file is there.
void WriteNewFile(const std::wstring &path, const std::string &bytes) {
    // CREATE_NEW makes the check and the creation one step, so folders the user has already listed
    // are not overwritten.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

/// The text of a small file, or empty.
std::string ReadSmallFile(const std::wstring &path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    // Only the first 65536 bytes are read; folders listed beyond them are not seen.
    std::string text(65536, '\0');
    DWORD read = 0;
    if (!ReadFile(file, &text[0], DWORD(text.size()), &read, nullptr))
        read = 0;
    CloseHandle(file);
    text.resize(read);
    return text;
}

std::wstring Environment(const wchar_t *name) {
    std::vector<wchar_t> value(32768, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), DWORD(value.size()));
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed. A length of 32768 or more therefore means that no value was stored.
    return length == 0 || length >= value.size() ? std::wstring() : std::wstring(value.data(), length);
}

}  // namespace

DocumentKnowledge::DocumentKnowledge() = default;
// Defined here because the header only declares the index and resolver types, which unique_ptr
// must know in full to delete. Members go in reverse order, the resolver before its index.
DocumentKnowledge::~DocumentKnowledge() = default;

// Without a main window or a folder from the host, settingsFile stays empty and no file is
// written.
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

mibdb::OidResolver &DocumentKnowledge::ResolverFor(const CurrentDocument &document) {
    // The path as the user has it now: the settings file is small and read each time.
    std::vector<std::wstring> now;
    const std::wstring own = FolderOf(document.path);
    if (!own.empty())
        now.push_back(own);
    if (!settingsFile.empty()) {
        for (const std::string &listed : ListedFolders(ReadSmallFile(settingsFile)))
            now.push_back(Utf16(listed));
    }
    // SMIPATH's folders, separated by ';' as on Windows.
    const std::wstring smiPath = Environment(L"SMIPATH");
    // Empty parts are skipped: "C:\a;;D:\b" gives two folders, with start going 0, 5, 6 and then
    // 11, past the size of 10. An unset variable adds nothing.
    for (size_t start = 0; start <= smiPath.size();) {
        size_t end = smiPath.find(L';', start);
        if (end == std::wstring::npos)
            end = smiPath.size();
        if (end > start)
            now.push_back(smiPath.substr(start, end - start));
        start = end + 1;
    }
    // The comparison includes the order of the folders, so rearranging the settings file also
    // builds a new index. The test for a missing resolver covers the first question and one after
    // Close, when an empty path would equal the stored one.
    if (!resolver || now != folders) {
        mibdb::MibPath path;
        for (const std::wstring &folder : now)
            path.Add(std::filesystem::path(folder));
        // The resolver was built over the old index, so it must go before that index is replaced.
        resolver.reset();
        index = std::make_unique<mibdb::ModuleIndex>(std::move(path));
        resolver = std::make_unique<mibdb::OidResolver>(*index);
        folders = std::move(now);
    } else {
        // Files on the path may have changed since the last question.
        resolver->Refresh();
    }
    return *resolver;
}

bool DocumentKnowledge::NeedsMibPath(const CurrentDocument &document) {
    return IsLexer(document, "Mib");
}

std::vector<OutlineRow> DocumentKnowledge::RowsOfText(const LexerDescriptor &lexer, std::string_view text) {
    if (!lexer.outline)
        return std::vector<OutlineRow>();
    const Outline outline = lexer.outline(text);
    return std::strcmp(lexer.name, "Make") == 0 ? MakeOutlineRows(outline) : PlainOutlineRows(outline);
}

// A MIB document goes through ResolverFor, which changes members of this object; the other
// languages use only the static RowsOfText.
std::vector<OutlineRow> DocumentKnowledge::RowsOf(const CurrentDocument &document, std::string_view text) {
    if (IsLexer(document, "Mib"))
        return MibOutlineRows(mib::ReadMibRecord(text), ResolverFor(document));
    return document.lexer ? RowsOfText(*document.lexer, text) : std::vector<OutlineRow>();
}

std::string DocumentKnowledge::TipAt(const CurrentDocument &document, std::string_view text,
                                     int32_t position) {
    if (IsLexer(document, "Make"))
        return MakeTipAt(text, OutlineOf(document, text), position);
    if (IsLexer(document, "Mib"))
        return MibTipAt(text, mib::ReadMibRecord(text), ResolverFor(document), position);
    return std::string();
}

DefinitionPlace DocumentKnowledge::DefinitionAt(const CurrentDocument &document, std::string_view text,
                                                int32_t position) {
    if (IsLexer(document, "Make"))
        return MakeDefinitionAt(text, OutlineOf(document, text), position, Utf8(FolderOf(document.path)));
    if (IsLexer(document, "Mib"))
        return MibDefinitionAt(text, mib::ReadMibRecord(text), ResolverFor(document), position);
    // Other languages get a place that is not found and has no reason to show.
    return DefinitionPlace();
}

// The resolver goes before the index it was built over. The settings file's path is kept, so a
// later question can build both again.
void DocumentKnowledge::Close() {
    resolver.reset();
    index.reset();
    folders.clear();
}
