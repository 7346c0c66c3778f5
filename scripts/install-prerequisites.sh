#!/usr/bin/env bash
# Installs what scripts/demo.sh and scripts/test-all.sh need on Debian 12 or Ubuntu 22.04 and
# later: compilers and CMake, GoogleTest and Google Benchmark, clang with its sanitizer and
# fuzzer runtimes, clang-format, SciTE and chromium for their tests and pictures, GNU make and
# smitools for the oracle tests, and for the Windows legs the MinGW-w64 cross compilers, wine
# in both widths, Xvfb and xmllint. CI runs it too. Runs apt-get through sudo unless it is root
# already.
set -euo pipefail

as_root() {
    if [ "$(id -u)" = 0 ]; then
        env DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo env DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

# known NAME...: the first of the package names that the package lists know.
known() {
    local name
    for name in "$@"; do
        if apt-cache show "$name" >/dev/null 2>&1; then
            echo "$name"
            return 0
        fi
    done
    return 1
}

# 32-bit wine runs the 32-bit DLL's tests.
as_root dpkg --add-architecture i386
as_root apt-get update

# libFuzzer and the sanitizer runtimes come with clang's own package where the release has
# no libclang-rt of its own.
clang_version=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1)
runtime=()
if [ -n "$clang_version" ] && name=$(known "libclang-rt-$clang_version-dev"); then
    runtime=("$name")
fi
# Debian calls it chromium, Ubuntu chromium-browser.
browser=$(known chromium chromium-browser) || browser=""

# smitools: smidump, the MIB compiler whose OID listing the OID tests compare with, and smilint,
# which the MIB checks are compared with; GNU make, which the Makefile checks are.
as_root apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build clang "${runtime[@]}" clang-format \
    libgtest-dev libbenchmark-dev \
    scite xvfb xauth \
    make \
    $browser nodejs smitools
# The Windows legs: MinGW-w64 cross compilers, wine for both widths, a virtual X screen,
# xmllint for the configuration file the DLL writes in the real editor, and the X extensions
# that wine's display driver loads when they are there (its Recommends).
as_root apt-get install -y --no-install-recommends \
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 xvfb fonts-wine libxml2-utils \
    libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 \
    libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxcomposite1:i386 libxinerama1:i386
