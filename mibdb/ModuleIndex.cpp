/*
 * Answers module names by searching folders lazily: a lookup lists folders when first needed,
 * tries files named after the module, then files whose first bytes carry its header, and accepts a
 * candidate only once its parsed record holds the exact name. Parsed files, found modules and
 * missing names are cached, and found entries point into the parsed records, so the two must be
 * dropped together. Refresh does that after comparing stamps with the disk, and later lookups
 * rebuild what was forgotten.
 */
#include "ModuleIndex.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace mibdb {

namespace fs = std::filesystem;

namespace {

// Files larger than this are no MIB modules and are never read.
constexpr uintmax_t largestModuleFile = 64u << 20;
// How much of a file is read to find the module named at its top.
constexpr size_t headBytes = 64u << 10;

// ORDER: most usual first.
constexpr const char *moduleFileSuffixes[] = {"", ".txt", ".mib", ".my", ".smi"};

// Folds ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters pass
// through unchanged.
std::string Lower(std::string text) {
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

// On false, `time` and `size` mean nothing; FileStamp's comparison ignores both when neither file
// was there, so a file that stays unreadable counts as unchanged.
bool Stamp(const fs::path &file, fs::file_time_type &time, uintmax_t &size) {
    std::error_code error;
    time = fs::last_write_time(file, error);
    if (error)
        return false;
    size = fs::file_size(file, error);
    return !error;
}

/// Up to `limit` bytes of `file`; false when it cannot be opened.
bool ReadFile(const fs::path &file, size_t limit, std::string &bytes) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    bytes.resize(limit);
    stream.read(&bytes[0], std::streamsize(limit));
    bytes.resize(size_t(stream.gcount()));
    // A file shorter than `limit` sets failbit and eofbit, which is normal here, so only badbit
    // counts as a failure.
    return !stream.bad();
}

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

// `previous` survives blanks and comments but is cleared by strings and other punctuation. So
// "IF-MIB -- x -- DEFINITIONS" yields IF-MIB, while "} DEFINITIONS" yields nothing.
std::vector<std::string> ModuleNamesIn(std::string_view head) {
    std::vector<std::string> names;
    std::string_view previous;
    size_t i = 0;
    while (i < head.size()) {
        const char c = head[i];
        if (c == '-' && i + 1 < head.size() && head[i + 1] == '-') {
            // A comment: to the line's end or through the next "--".
            i += 2;
            while (i < head.size() && head[i] != '\n' && head[i] != '\r') {
                if (head[i] == '-' && i + 1 < head.size() && head[i + 1] == '-') {
                    i += 2;
                    break;
                }
                i++;
            }
            continue;
        }
        if (c == '"') {
            const size_t close = head.find('"', i + 1);
            // A string still open at the end of `head`, perhaps because the read stopped inside
            // it, ends the scan.
            i = close == std::string_view::npos ? head.size() : close + 1;
            previous = std::string_view();
            continue;
        }
        if (!IsWordByte(c)) {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                previous = std::string_view();
            i++;
            continue;
        }
        size_t end = i;
        while (end < head.size() && IsWordByte(head[end]))
            end++;
        const std::string_view word = head.substr(i, end - i);
        if (word == "DEFINITIONS" && !previous.empty() && previous[0] >= 'A' && previous[0] <= 'Z')
            names.emplace_back(previous);
        previous = word;
        i = end;
    }
    return names;
}

ModuleIndex::ModuleIndex(MibPath path) : path(std::move(path)) {
    // The parameter of the same name has been moved from, so the loop must read the member through
    // `this`.
    for (const fs::path &folder : this->path.Folders()) {
        folders.emplace_back();
        folders.back().path = folder;
    }
}

void ModuleIndex::List(Folder &folder) {
    if (folder.listed)
        return;
    // Set before any reading, so a folder that cannot be read counts as empty instead of being
    // tried again on every lookup.
    folder.listed = true;
    std::error_code error;
    // Taken before the listing: a file added meanwhile can then still show up as a changed folder
    // time in Refresh.
    folder.time = fs::last_write_time(folder.path, error);
    for (fs::directory_iterator it(folder.path, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError))
            continue;
        folder.files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting must come before the indexes are stored, and it
    // settles which file wins when names differ only in case, since emplace keeps the first.
    std::sort(folder.files.begin(), folder.files.end());
    for (size_t i = 0; i < folder.files.size(); i++)
        folder.byLower.emplace(Lower(folder.files[i].filename().u8string()), i);
}

// Walks `files`, so List must have run for the folder; the first loop of Find sees to that.
void ModuleIndex::ReadHeads(Folder &folder) {
    if (folder.headsRead)
        return;
    folder.headsRead = true;
    std::string head;
    for (size_t i = 0; i < folder.files.size(); i++) {
        const auto known = loaded.find(folder.files[i]);
        // A parsed record gives its module names without another read, including those that stand
        // beyond the first headBytes.
        if (known != loaded.end() && known->second.record) {
            for (const mib::MibModule &module : known->second.record->modules)
                folder.byHead.emplace(module.name, i);
            continue;
        }
        std::error_code error;
        // Load refuses files above the same limit, so indexing their heads would lead nowhere.
        if (fs::file_size(folder.files[i], error) > largestModuleFile || error)
            continue;
        if (!ReadFile(folder.files[i], headBytes, head))
            continue;
        for (std::string &name : ModuleNamesIn(head))
            folder.byHead.emplace(std::move(name), i);
    }
}

const mib::MibRecord *ModuleIndex::Load(const fs::path &file) {
    const auto known = loaded.find(file);
    if (known != loaded.end())
        return known->second.record.get();
    LoadedFile entry;
    std::string bytes;
    // Stamped before reading, so that a write in between leaves an outdated stamp for Refresh to
    // notice.
    entry.stamp.there = Stamp(file, entry.stamp.time, entry.stamp.size);
    if (entry.stamp.there && entry.stamp.size <= largestModuleFile &&
        ReadFile(file, size_t(entry.stamp.size), bytes)) {
        // The record lives on the heap, so pointers to its modules survive the move of `entry`
        // into the map.
        entry.record = std::make_unique<mib::MibRecord>(mib::ReadMibRecord(bytes));
        filesRead++;
    }
    // A file that cannot be read is remembered too, so that it is not tried again and again.
    return loaded.emplace(file, std::move(entry)).first->second.record.get();
}

const mib::MibModule *ModuleIndex::TakeFrom(const fs::path &file, std::string_view name) {
    const mib::MibRecord *record = Load(file);
    if (!record)
        return nullptr;
    for (const mib::MibModule &module : record->modules) {
        if (module.name == name) {
            // The pointer leads into the record owned by `loaded` and dies when that entry is
            // erased.
            found.emplace(std::string(name), Found{file, &module});
            return &module;
        }
    }
    return nullptr;
}

const mib::MibModule *ModuleIndex::Find(std::string_view name) {
    if (name.empty())
        return nullptr;
    const std::string key(name);
    const auto known = found.find(key);
    if (known != found.end())
        return known->second.module;
    if (missing.count(key))
        return nullptr;
    const std::string lower = Lower(key);
    // For IF-MIB this tries "if-mib", "if-mib.txt" and so on in every folder before any head is
    // read, so a file name match in the second folder beats a head match in the first.
    for (Folder &folder : folders) {
        List(folder);
        for (const char *suffix : moduleFileSuffixes) {
            const auto file = folder.byLower.find(lower + suffix);
            if (file == folder.byLower.end())
                continue;
            if (const mib::MibModule *module = TakeFrom(folder.files[file->second], name))
                return module;
        }
    }
    for (Folder &folder : folders) {
        ReadHeads(folder);
        const auto file = folder.byHead.find(key);
        if (file == folder.byHead.end())
            continue;
        // The head scan is only a hint: if the parsed file lacks the module, the search goes on
        // with the next folder.
        if (const mib::MibModule *module = TakeFrom(folder.files[file->second], name))
            return module;
    }
    missing.insert(key);
    return nullptr;
}

fs::path ModuleIndex::FileOf(std::string_view name) const {
    const auto known = found.find(std::string(name));
    return known == found.end() ? fs::path() : known->second.file;
}

bool ModuleIndex::Refresh() {
    bool changed = false;
    for (auto it = loaded.begin(); it != loaded.end();) {
        FileStamp now;
        now.there = Stamp(it->first, now.time, now.size);
        if (now == it->second.stamp) {
            ++it;
            continue;
        }
        // Frees the record, leaving `found` entries that point into it dangling until `found` is
        // cleared below; nothing may use them in between.
        it = loaded.erase(it);
        changed = true;
    }
    for (Folder &folder : folders) {
        if (!folder.listed)
            continue;
        std::error_code error;
        const fs::file_time_type time = fs::last_write_time(folder.path, error);
        if (!error && time == folder.time && !changed)
            continue;
        // A file added, removed or changed may change what a head says: list again.
        Folder fresh;
        fresh.path = folder.path;
        // The fresh folder has `listed` and `headsRead` false and empty maps, so the next Find
        // that reaches it reads the disk again.
        folder = std::move(fresh);
        changed = true;
    }
    if (!changed)
        return false;
    // Both caches go entirely, even for one changed file: a found module may now come from another
    // file, and a missing name may now exist.
    found.clear();
    missing.clear();
    generation++;
    return true;
}

}  // namespace mibdb
