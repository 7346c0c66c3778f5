#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer (leak checking on) and
# UndefinedBehaviorSanitizer in build-sanitize/ and runs it: the "sanitizers" presets of
# CMakePresets.json, which hold the flags and the sanitizers' options.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset sanitizers
cmake --build --preset sanitizers -j "$jobs"
ctest --preset sanitizers -j "$jobs"
