#!/usr/bin/env bash
# Builds everything from a fresh clone and runs every test. TINTWORKS_WARNINGS_AS_ERRORS=ON
# in the environment (as CI sets it) makes every compiler warning fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
export TINTWORKS_WARNINGS_AS_ERRORS=${TINTWORKS_WARNINGS_AS_ERRORS:-OFF}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTINTWORKS_REQUIRE_TEST_TOOLS=ON \
  -DTINTWORKS_WARNINGS_AS_ERRORS="$TINTWORKS_WARNINGS_AS_ERRORS"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# Windows legs: tintworks.dll, 32- and 64-bit, cross-built and loaded by a Windows test host
# under wine; its results must match the native records written by the run above.
scripts/test-windows.sh
