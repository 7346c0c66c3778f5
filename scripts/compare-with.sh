#!/usr/bin/env bash
# Checks that this tree's lexers give every style byte and fold level that those of git
# revision REV give: builds REV's libtintworks.so in build-reference/REV/ (once per commit),
# builds ours in build/, and runs reference_compare on the two with the options given.
# Usage: scripts/compare-with.sh REV [reference_compare options, e.g. --seconds 300]
# JOBS sets the build's parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/compare-with.sh REV [--lexer make|mib] [--seconds N] [--iterations N] [--seed N]" \
    "[--ignore-last-empty-line-level]" >&2
  exit 2
fi
rev=$1
shift
if ! commit=$(git rev-parse --verify --quiet "$rev^{commit}"); then
  echo "compare-with.sh: '$rev' is not a revision of this repository" >&2
  exit 2
fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
folder=build-reference/$(printf '%s' "$rev" | tr -c 'A-Za-z0-9._-' '_')
reference=$folder/build/plugin/libtintworks.so

# The revision's sources from git alone, so local changes and other worktrees stay out.
if [ "$(cat "$folder/commit" 2>/dev/null || true)" != "$commit" ] || [ ! -f "$reference" ]; then
  rm -rf "$folder"
  mkdir -p "$folder/src"
  git archive "$commit" | tar -x -C "$folder/src"
  cmake -S "$folder/src" -B "$folder/build" -DCMAKE_BUILD_TYPE=Release \
    -DTINTWORKS_TESTS=OFF -DTINTWORKS_BENCHMARKS=OFF >/dev/null
  cmake --build "$folder/build" -j "$jobs" --target tintworks
  echo "$commit" >"$folder/commit"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTINTWORKS_TESTS=ON >/dev/null
cmake --build build -j "$jobs" --target tintworks reference_compare
echo "comparing with $rev ($commit)"
exec build/tests/reference/reference_compare --reference "$reference" "$@"
