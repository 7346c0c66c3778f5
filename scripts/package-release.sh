#!/usr/bin/env bash
# Makes the release zip with the 32-bit and the 64-bit tintworks.dll, each laid out as the
# editor expects it (plugins/tintworks/tintworks.dll), from the Windows builds that
# scripts/test-windows.sh makes; builds them first if they are not there.
#   scripts/package-release.sh [output folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/build/release}
version=$(sed -n 's/^project(tintworks VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=tintworks-$version
jobs=$(nproc 2>/dev/null || echo 2)

stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/$name"
for leg in "i686 32-bit" "x86_64 64-bit"; do
    set -- $leg
    build=build-windows-$1
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-$1.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DTINTWORKS_TESTS=OFF -DTINTWORKS_BENCHMARKS=OFF
    fi
    cmake --build "$build" -j "$jobs" --target tintworks
    cmake --install "$build" --prefix "$stage/$name/$2" --component plugin
done
cat > "$stage/$name/INSTALL.txt" <<TEXT
tintworks $version: the Make and Mib lexers and an About command for Notepad++.

Pick the folder that matches your Notepad++: 32-bit or 64-bit. Close Notepad++, copy its
plugins\tintworks folder into the Notepad++ installation folder (so that you get
...\Notepad++\plugins\tintworks\tintworks.dll) and start Notepad++ again. The
languages Make and Mib then appear in the Language menu, and Plugins > tintworks > About
shows the version.
TEXT
rm -f "$out/$name.zip"
(cd "$stage" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
rm -rf "$stage"
echo "$out/$name.zip:"
cmake -E tar tf "$out/$name.zip"
