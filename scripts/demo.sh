#!/usr/bin/env bash
# Builds the tintworks command and shows the bundled samples highlighted in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target tintworks_cli >/dev/null
exec build/cli/tintworks --line-numbers "$@" examples/*
