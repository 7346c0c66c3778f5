#!/usr/bin/env bash
# Writes the release files for the editor's plug-in installer from the Windows builds that
# scripts/test-windows.sh makes (built first when they are not there): tintworks-<version>-x86.zip
# and tintworks-<version>-x64.zip, each with tintworks.dll alone at its root, and the entries of
# the installer's lists for them, pl.x86.json and pl.x64.json (scripts/release-zip.sh).
#   scripts/package-release.sh [output folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/build/release}
jobs=$(nproc 2>/dev/null || echo 2)

mkdir -p "$out"
for leg in "i686 x86" "x86_64 x64"; do
    set -- $leg
    build=build-windows-$1
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-$1.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DTINTWORKS_TESTS=OFF -DTINTWORKS_BENCHMARKS=OFF
    fi
    cmake --build "$build" -j "$jobs" --target tintworks
    scripts/release-zip.sh "$build/plugin/tintworks.dll" "$out" "$2"
done
