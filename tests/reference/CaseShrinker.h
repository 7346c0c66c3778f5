// Makes a case on which two builds differ as small as it can while they still differ.
#pragma once

#include <chrono>
#include <functional>

#include "ComparisonCase.h"

/// Whether the builds still differ on a case.
using StillDiffers = std::function<bool(const ComparisonCase &)>;

/// Drops the steps after `failingStep`, then removes steps, options, bytes of the
/// document and bytes of insertions, each only while `differs` holds, until nothing more
/// can go or `budget` is spent; positions come out clamped to the document as the host
/// clamps them. The result differs as `failing` does, though perhaps at another place.
ComparisonCase ShrinkCase(ComparisonCase failing, int32_t failingStep, const StillDiffers &differs,
                          std::chrono::steady_clock::duration budget);
