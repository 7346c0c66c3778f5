// Measures the heap a piece of work uses at its peak, for the peak-memory report.
#pragma once

#include <cstdint>
#include <functional>

namespace HeapMeter {

/// The most heap bytes that were in use during `work` beyond what was in use before it.
int64_t PeakDuring(const std::function<void()> &work);

}  // namespace HeapMeter
