/*
 * Replaces the C allocation functions and forwards to glibc's own entry points, so the
 * replacements don't call themselves. While armed, ShouldFail numbers each attempt and decides
 * whether it returns null. Count learns how many attempts some work makes, and FailAt reruns work
 * with a chosen one failing. Live blocks are tallied armed or not.
 */
#include "AllocationCountdown.h"

#include <cstddef>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *memory, size_t size);
void __libc_free(void *memory);
}

namespace {

// Test-only state of the replaced allocator; the test is single-threaded while armed.
bool armed = false;
bool persistentFailure = false;
int64_t attempts = 0;
int64_t failingAttempt = 0;
int64_t liveBlocks = 0;

bool ShouldFail() {
    if (!armed)
        return false;
    attempts++;
    // Attempts count from 1, so 0 fails nothing, as Count needs. With 3, attempt 3 fails alone, or
    // 3, 4, 5 and onwards when persistent.
    return failingAttempt > 0 &&
           (attempts == failingAttempt || (persistentFailure && attempts > failingAttempt));
}

}  // namespace

extern "C" void *malloc(size_t size) {
    if (ShouldFail())
        return nullptr;
    void *memory = __libc_malloc(size);
    if (memory)
        liveBlocks++;
    return memory;
}

extern "C" void *calloc(size_t count, size_t size) {
    if (ShouldFail())
        return nullptr;
    void *memory = __libc_calloc(count, size);
    if (memory)
        liveBlocks++;
    return memory;
}

extern "C" void *realloc(void *memory, size_t size) {
    if (ShouldFail())
        return nullptr;  // the old block stays, as when memory runs out
    void *grown = __libc_realloc(memory, size);
    // Resizing keeps the tally; only a null `memory` adds a block, and size 0 returning null
    // removes one.
    if (!memory && grown)
        liveBlocks++;
    else if (memory && !grown && size == 0)
        liveBlocks--;
    return grown;
}

extern "C" void free(void *memory) {
    // Freeing null is legal and releases nothing.
    if (memory)
        liveBlocks--;
    __libc_free(memory);
}

namespace AllocationCountdown {

int64_t Count(const std::function<void()> &work) {
    attempts = 0;
    failingAttempt = 0;
    armed = true;
    work();
    armed = false;
    return attempts;
}

void FailAt(int64_t failAt, bool persistent, const std::function<void()> &work) {
    attempts = 0;
    failingAttempt = failAt;
    persistentFailure = persistent;
    armed = true;
    work();
    armed = false;
    failingAttempt = 0;
}

void StartTracking() {
    // Blocks allocated earlier but freed after this would lower the tally below zero.
    liveBlocks = 0;
}

int64_t LiveBlocks() {
    return liveBlocks;
}

}  // namespace AllocationCountdown
