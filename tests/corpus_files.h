// The real-world corpus as the tests read it: the files of a folder, and a file's bytes.
// Tests that use it skip when the corpus is absent.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corpustest {

/// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The paths of the files in `folder`, in name order, those whose names begin with a dot
/// left out; empty when the folder is absent.
inline std::vector<std::string> FilesIn(const std::string &folder) {
    std::vector<std::string> files;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// FilesIn the corpus folder of `language` ("make", "mib").
inline std::vector<std::string> CorpusFiles(const std::string &language) {
    return FilesIn(std::string(TINTWORKS_CORPUS_DIR) + "/" + language);
}

}  // namespace corpustest
