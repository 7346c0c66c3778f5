// Buffered writing of the command's output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// Collects output in a buffer and writes it to a stream in large blocks; remembers
/// whether any write failed, so the command can report it once.
class Output {
public:
    explicit Output(std::FILE *stream) : stream(stream) { buffer.reserve(blockSize); }
    ~Output() { Flush(); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    void Write(const char *data, size_t size) {
        buffer.append(data, size);
        if (buffer.size() >= blockSize)
            Drain();
    }
    void Write(const std::string &text) { Write(text.data(), text.size()); }
    void Put(char ch) {
        buffer.push_back(ch);
        if (buffer.size() >= blockSize)
            Drain();
    }
    /// Writes everything buffered and flushes the stream; false if any write failed.
    bool Flush() {
        Drain();
        if (std::fflush(stream) != 0)
            failed = true;
        return !failed;
    }
    bool Failed() const { return failed; }

private:
    static constexpr size_t blockSize = 1 << 16;
    void Drain() {
        if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), stream) != buffer.size())
            failed = true;
        buffer.clear();
    }

    std::FILE *stream;
    std::string buffer;
    bool failed = false;
};
