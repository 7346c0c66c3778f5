#!/usr/bin/env bash
# Rewrites the checked-in styles listings of the bundled samples from the current lexers.
# Review the diff before committing: the listings are what the tests hold the lexers to.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target tintworks_cli
mkdir -p tests/cli/expected
# One sample per lexer: examples/NAME.EXT is listed in tests/cli/expected/NAME.styles.
for sample in examples/*; do
  name=$(basename "$sample")
  build/cli/tintworks --format styles "$sample" > "tests/cli/expected/${name%%.*}.styles"
done
git --no-pager diff --stat -- tests/cli/expected
