// Checks of a Makefile: the lines GNU make stops at or warns about, found from the text alone.
#pragma once

#include <string_view>
#include <vector>

#include "Finding.h"

/// The problems of a Makefile's text, in the order of the text. Silent where it cannot be
/// sure: a line whose meaning depends on what a variable holds at run time, a conditional's
/// branch, a make other than GNU make (nmake's "!" lines).
std::vector<Finding> MakeChecks(std::string_view text);
