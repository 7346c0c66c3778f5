/*
 * Allocates, fills, reads and frees memory in another process through a handle that it borrows, so
 * the handle must stay open until the buffer is destroyed.
 */
#include "RemoteBuffer.h"

RemoteBuffer::RemoteBuffer(HANDLE process, size_t size)
    : process(process), address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}

RemoteBuffer::~RemoteBuffer() {
    // MEM_RELEASE frees the whole block and requires a size of 0.
    if (address)
        VirtualFreeEx(process, address, 0, MEM_RELEASE);
}

bool RemoteBuffer::Write(size_t offset, const void *data, size_t size) {
    SIZE_T written = 0;
    // A partial transfer counts as a failure.
    return WriteProcessMemory(process, static_cast<char *>(address) + offset, data, size, &written) &&
           written == size;
}

bool RemoteBuffer::Read(size_t offset, void *data, size_t size) const {
    SIZE_T read = 0;
    return ReadProcessMemory(process, static_cast<char *>(address) + offset, data, size, &read) &&
           read == size;
}
