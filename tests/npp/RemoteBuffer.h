#pragma once

#include <windows.h>

#include <cstddef>

/// A block of memory inside another process, for messages whose arguments are pointers: the
/// editor can only read and write memory of its own.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer &) = delete;
    RemoteBuffer &operator=(const RemoteBuffer &) = delete;

    bool Valid() const { return address != nullptr; }
    /// The block's address in the other process, as a message argument.
    LPARAM Address(size_t offset = 0) const { return LPARAM(static_cast<char *>(address) + offset); }
    bool Write(size_t offset, const void *data, size_t size);
    bool Read(size_t offset, void *data, size_t size) const;

private:
    HANDLE process;
    void *address;
};
