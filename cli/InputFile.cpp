/*
 * Reads a whole input into memory within inputLimit. ReadInput refuses directories and oversized
 * regular files before ReadAll takes any bytes; standard input goes straight to ReadAll, which
 * checks the limit as it reads. ReadInputOrSay reports a failure.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "DisplayName.h"

namespace {

// A `size` within the limit, such as the 0 that ReadAll passes, means the full size is unknown.
std::string TooLarge(int64_t size) {
    const std::string shown = size > inputLimit ? std::to_string(size) + " bytes" : "more than 2 GiB";
    return "too large (" + shown + "); the lexers address at most " + std::to_string(inputLimit) +
           " bytes (2 GiB - 1)";
}

/// Reads `fd` to its end; stops with an error once more than inputLimit bytes came.
bool ReadAll(int fd, std::string &bytes, std::string &error) {
    char block[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof(block));
        if (got == 0)
            return true;
        if (got < 0) {
            // A signal interrupted the call before any data came, so it is simply repeated.
            if (errno == EINTR)
                continue;
            error = std::string("cannot read: ") + std::strerror(errno);
            return false;
        }
        // Tested before appending, in 64 bits; an input of exactly inputLimit bytes is accepted.
        if (int64_t(bytes.size()) + got > inputLimit) {
            error = TooLarge(0);
            return false;
        }
        bytes.append(block, size_t(got));
    }
}

}  // namespace

bool ReadInput(const std::string &path, std::string &bytes, std::string &error) {
    bytes.clear();
    if (path == "-")
        return ReadAll(STDIN_FILENO, bytes, error);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = true;
    if (fstat(fd, &info) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
        ok = false;
    } else if (S_ISDIR(info.st_mode)) {
        error = "is a directory";
        ok = false;
    } else if (S_ISREG(info.st_mode) && int64_t(info.st_size) > inputLimit) {
        // Refused before reading: a file this size cannot be styled anyway.
        error = TooLarge(int64_t(info.st_size));
        ok = false;
    } else {
        // The size only saves reallocations. ReadAll still reads to the end and checks the limit,
        // so a file that grows meanwhile is handled.
        if (S_ISREG(info.st_mode))
            bytes.reserve(size_t(info.st_size));
        ok = ReadAll(fd, bytes, error);
    }
    close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

bool ReadInputOrSay(const std::string &path, std::string &bytes) {
    std::string error;
    if (ReadInput(path, bytes, error))
        return true;
    std::fprintf(stderr, "tintworks: %s: %s\n", DisplayName(path).c_str(), error.c_str());
    return false;
}
