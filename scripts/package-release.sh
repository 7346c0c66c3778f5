#!/usr/bin/env bash
# Makes the release zip with the 32-bit and the 64-bit tintworks.dll, each laid out as the
# editor expects it (plugins/tintworks/tintworks.dll and plugins/Config/tintworks.xml), and
# the configuration file in both palettes (palettes/light, palettes/dark), from the Windows
# builds that scripts/test-windows.sh makes; builds them first if they are not there.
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
for palette in light dark; do
    mkdir -p "$stage/$name/palettes/$palette"
    cp "build-windows-i686/config/$palette/tintworks.xml" "$stage/$name/palettes/$palette/"
done
cat > "$stage/$name/INSTALL.txt" <<TEXT
tintworks $version: the Make and Mib lexers and an About command for Notepad++.

For Notepad++ 7.6.6 and later releases, old and current. Pick the folder that matches your Notepad++: 32-bit
or 64-bit. Close Notepad++ and copy that folder's plugins folder into the Notepad++
installation folder, so that you get
  ...\Notepad++\plugins\tintworks\tintworks.dll
  ...\Notepad++\plugins\Config\tintworks.xml
then start Notepad++ again. The languages Make and Mib appear in the Language menu,
Settings > Style Configurator lists their styles, and Plugins > tintworks > About shows the
version. The DLL alone is enough too: where no tintworks.xml is found it writes one into
the folder of your plug-in settings, in dark colours when your theme is dark.

If a folder plugins\tintworks5 is there from an earlier version, delete it: Notepad++
would load both plug-ins.

palettes\light\tintworks.xml and palettes\dark\tintworks.xml hold the colours for light
and dark themes. To switch, close Notepad++ and copy one over the tintworks.xml it uses
(plugins\Config beside notepad++.exe, or %APPDATA%\Notepad++\plugins\Config). That
replaces your own changes made in the Style Configurator.

A file named exactly Makefile opens in Notepad++'s own Makefile language; pick
Language > Make for it.
TEXT
rm -f "$out/$name.zip"
(cd "$stage" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
rm -rf "$stage"
echo "$out/$name.zip:"
cmake -E tar tf "$out/$name.zip"
