#!/usr/bin/env bash
# Cross-builds tintworks.dll (32- and 64-bit) with MinGW-w64 and tests it under wine: the
# export and import tables, the catalogue and plug-in functions, the About box on a virtual
# screen, and the corpus results against the native ones of build/. Legs whose tools are
# missing are skipped, with the Debian packages that bring them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
root=$PWD

installed() {
    if command -v dpkg-query >/dev/null 2>&1; then
        dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
    else
        return 0
    fi
}

missing=()
need() {  # need <package> <command or file>
    if ! installed "$1" || ! { command -v "$2" >/dev/null 2>&1 || [ -x "$2" ]; }; then
        missing+=("$1")
        return 1
    fi
}

# Debian splits wine's loaders: /usr/lib/wine/wine runs 32-bit programs, wine64 64-bit ones.
wine32=/usr/lib/wine/wine
wine64=/usr/lib/wine/wine64
if ! [ -e /usr/lib/wine ]; then
    wine32=wine
    wine64=wine
fi

have_wine=1
need wine wine || have_wine=0
have_xvfb=1
need xvfb Xvfb || have_xvfb=0
# The real-editor tests check the configuration file the DLL writes with xmllint.
need libxml2-utils xmllint || true

ran=0
under_wine=0
for arch in i686 x86_64; do
    case $arch in
    i686) compiler_package=g++-mingw-w64-i686 wine_package=wine32:i386 loader=$wine32 ;;
    x86_64) compiler_package=g++-mingw-w64-x86-64 wine_package=wine64 loader=$wine64 ;;
    esac
    need "$compiler_package" "$arch-w64-mingw32-g++" || continue
    wine_tests=ON
    need "$wine_package" "$loader" || wine_tests=OFF
    [ "$have_wine" = 1 ] || wine_tests=OFF
    build="build-windows-$arch"
    cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTINTWORKS_WINE_TESTS="$wine_tests" \
        -DTINTWORKS_NATIVE_RECORDS="$root/build/tests/plugin/records" \
        -DTINTWORKS_NATIVE_CLI="$root/build/cli/tintworks" \
        -DTINTWORKS_WINEPREFIX="$root/build/wineprefix" \
        -DTINTWORKS_WARNINGS_AS_ERRORS="${TINTWORKS_WARNINGS_AS_ERRORS:-OFF}"
    cmake --build "$build" -j "$jobs"
    # The tests inside the editor drive its windows under wine, where the editor's own work
    # (its first styling of a file before ours takes over, painting) can race a read now and
    # then; a test that fails is run once more, and its first failure stays in the log.
    ctest --test-dir "$build" --output-on-failure --repeat until-pass:2
    ran=$((ran + 1))
    [ "$wine_tests" = OFF ] || under_wine=$((under_wine + 1))
done

if [ "$ran" = 2 ]; then
    # The release files from the DLLs just tested: a zip per width with the DLL alone at its
    # root, and the list entries beside them (each leg's tests checked its own).
    scripts/package-release.sh "$root/build/release" >/dev/null
    for width in x86 x64; do
        zip=$(ls "$root"/build/release/tintworks-*-$width.zip)
        if [ "$(cmake -E tar tf "$zip")" != tintworks.dll ] || [ ! -f "$root/build/release/pl.$width.json" ]; then
            echo "release files: $zip does not hold tintworks.dll alone, or pl.$width.json is missing" >&2
            exit 1
        fi
        echo "release files: $zip and build/release/pl.$width.json"
    done
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo
    echo "Windows legs incomplete: install the missing Debian packages and run again:"
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
        echo "  sudo dpkg --add-architecture i386 && sudo apt-get update"
    fi
    echo "  sudo apt-get install $(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ')"
fi
echo "Windows legs built: $ran of 2, tested under wine: $under_wine of 2"
