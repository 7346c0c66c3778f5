/*
 * Replaces the C allocator's entry points with wrappers that forward to glibc and keep a running
 * total of usable block sizes, from which PeakDuring takes the highest point reached during a
 * call.
 */
#include "HeapMeter.h"

#include <malloc.h>

#include <cstddef>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *memory, size_t size);
void __libc_free(void *memory);
}

namespace {

// Tool-only state of the replaced allocator; the tool is single-threaded while measuring.
int64_t inUse = 0;
int64_t peak = 0;

void Add(void *memory) {
    if (!memory)
        return;
    inUse += int64_t(malloc_usable_size(memory));
    if (inUse > peak)
        peak = inUse;
}

void Remove(void *memory) {
    if (memory)
        inUse -= int64_t(malloc_usable_size(memory));
}

}  // namespace

extern "C" void *malloc(size_t size) {
    void *memory = __libc_malloc(size);
    Add(memory);
    return memory;
}

extern "C" void *calloc(size_t count, size_t size) {
    void *memory = __libc_calloc(count, size);
    Add(memory);
    return memory;
}

extern "C" void *realloc(void *memory, size_t size) {
    // Counted out first, since the old block's size can't be read once realloc has moved or freed
    // it.
    Remove(memory);
    void *grown = __libc_realloc(memory, size);
    // A failed realloc leaves the old block allocated, so it is counted again; with size 0, a null
    // result means glibc has freed it, so nothing is.
    Add(grown ? grown : (size ? memory : nullptr));
    return grown;
}

extern "C" void free(void *memory) {
    Remove(memory);
    __libc_free(memory);
}

namespace HeapMeter {

int64_t PeakDuring(const std::function<void()> &work) {
    const int64_t before = inUse;
    peak = inUse;
    work();
    return peak - before;
}

}  // namespace HeapMeter
