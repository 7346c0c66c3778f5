// A test-only allocator hook: counts the program's heap allocations and makes a chosen
// one fail, so every allocation path can be shown to survive running out of memory.
#pragma once

#include <cstdint>
#include <functional>

/// Replaces malloc, calloc, realloc and free for the whole test program (operator new
/// goes through malloc), counting allocations while armed.
namespace AllocationCountdown {

/// How many allocations `work` makes.
int64_t Count(const std::function<void()> &work);
/// Runs `work` with its `failAt`-th allocation failing, and with every later one too
/// when `persistent` is set (memory stays exhausted).
void FailAt(int64_t failAt, bool persistent, const std::function<void()> &work);
/// Blocks allocated and not freed since StartTracking.
void StartTracking();
int64_t LiveBlocks();

}  // namespace AllocationCountdown
