// Benchmark documents made from the real-world corpus.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

/// Every file of the corpus folder `language` ("make", "mib"), concatenated in name order,
/// each ending in a line end; empty when the corpus is absent.
inline std::string ReadCorpus(const char *language) {
    const std::string folder = std::string(TINTWORKS_CORPUS_DIR) + "/" + language;
    std::vector<std::string> files;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    std::string text;
    for (const std::string &path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        text += bytes.str();
        if (!text.empty() && text.back() != '\n')
            text += '\n';
    }
    return text;
}

/// `text` repeated up to `size` bytes, cut after the last line end within them.
inline std::string RepeatToSize(const std::string &text, size_t size) {
    std::string repeated;
    repeated.reserve(size + text.size());
    while (repeated.size() < size)
        repeated += text;
    const size_t cut = repeated.rfind('\n', size);
    repeated.resize(cut == std::string::npos ? size : cut + 1);
    return repeated;
}

/// The corpus folder `language` repeated to 1 MB, the document of the whole-text benchmarks;
/// empty when the corpus is absent.
inline std::string CorpusMegabyte(const char *language) {
    return RepeatToSize(ReadCorpus(language), 1 << 20);
}

/// `text` with every LF that no CR precedes made a CR LF, as a Windows editor saves it: the
/// corpus is LF, and each benchmark converts it when it starts.
inline std::string WithCrLf(const std::string &text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

/// The offset in WithCrLf(`text`) of the byte at `offset` in `text`.
inline size_t CrLfOffset(const std::string &text, size_t offset) {
    size_t added = 0;
    for (size_t i = 0; i < offset && i < text.size(); i++)
        added += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    return offset + added;
}
