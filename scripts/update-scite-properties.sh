#!/usr/bin/env bash
# Rewrites plugin/modern/scite/tintworks.properties from the lexers' descriptors. Review the
# diff before committing; a test holds the checked-in file to what the descriptors say.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target scite_properties
build/plugin/modern/scite_properties > plugin/modern/scite/tintworks.properties
git --no-pager diff --stat -- plugin/modern/scite/tintworks.properties
