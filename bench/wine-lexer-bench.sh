#!/usr/bin/env bash
# Times tintworks.dll under wine with bench/windows/dll_bench, which loads it as the editor
# does: keystrokes and paging in documents left open for megabytes at 1, 10 and 30 MB,
# then the memory of one whole-document Lex of documents up to 200 MB. Builds nothing: run
# scripts/test-windows.sh (or build the dll_bench target of build-windows-*) first.
#
#   bench/wine-lexer-bench.sh [i686|x86_64] [timing|memory|all] [dll_bench options]
#
# i686 (the default) is the 32-bit DLL of build-windows-i686. Options go to dll_bench:
# --sizes 1,10,30, --only TEXT (rows whose name holds TEXT), --interface 0|5|both (both: the
# two interfaces in turn over the same text, with the ratio of their medians).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
arch=${1:-i686}
what=${2:-all}
shift $(($# < 2 ? $# : 2))
build="$root/build-windows-$arch"
program="$build/bench/windows/dll_bench.exe"
dll="$build/plugin/tintworks.dll"
[ -f "$program" ] && [ -f "$dll" ] || { echo "build $build first (scripts/test-windows.sh)" >&2; exit 1; }

# The prefix and settings of the Windows tests (scripts/test-windows.sh).
export WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
mkdir -p "$root/build"
sh tests/plugin/wine-prefix.sh wine

echo "tintworks $(git describe --always --dirty 2>/dev/null || echo '?'), $arch, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "uptime: $(uptime)"
echo
if [ "$what" = timing ] || [ "$what" = all ]; then
    wine "$program" "$dll" "$@"
    echo
fi
if [ "$what" = memory ] || [ "$what" = all ]; then
    wine "$program" "$dll" memory "$@"
fi
echo
echo "uptime: $(uptime)"
