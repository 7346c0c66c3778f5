#!/usr/bin/env bash
# Times keystrokes in a 10 MB Makefile in the real editor, with the outline panel closed and
# open: from each one-byte edit until the editor has restyled past it, as npp_probe sees it
# from outside. Also the editor's longest busy spell in a pause after an edit, when the panel
# draws the outline again. Needs the cross build (scripts/test-windows.sh), wine and Xvfb.
#
#   scripts/npp-keystroke-bench.sh [RELEASE] [KEYSTROKES] [DOCUMENT]
#
# RELEASE: a folder of ../shared/npp/ (v8.9.7-x86); KEYSTROKES per run (200); DOCUMENT: corpus
# (the default) or line, one 10 MB line of words typed into at its start. TINTWORKS_SHARED
# names another folder than ../shared.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
release_name=${1:-v8.9.7-x86}
keystrokes=${2:-200}
document_kind=${3:-corpus}
shared=${TINTWORKS_SHARED:-$root/../shared}
release="$shared/npp/$release_name"
case $release_name in
*-x64) build="$root/build-windows-x86_64" arch=win64 ;;
*) build="$root/build-windows-i686" arch=win32 ;;
esac
dll="$build/plugin/tintworks.dll"
probe_exe="$build/tests/npp/npp_probe.exe"
[ -d "$release" ] || { echo "no editor in $release" >&2; exit 1; }
[ -f "$dll" ] && [ -f "$probe_exe" ] || { echo "build $build first (scripts/test-windows.sh)" >&2; exit 1; }

export WINEPREFIX="$build/npp/wineprefix" WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
mkdir -p "$build/npp"
sh tests/plugin/wine-prefix.sh wine

. tests/npp/editor-session.sh
work=$(mktemp -d)
trap 'stop_session; rm -rf "$work"' EXIT

# The document: the corpus Makefiles (or the sample) over and over, to 10 MB.
document="$work/big.mk"
sources=("$root/examples/Makefile")
if [ -d "$shared/corpus/make" ]; then
    mapfile -t sources < <(find "$shared/corpus/make" -maxdepth 1 -type f \( -name '*.mk' -o -name '*.mak' -o -name 'Makefile*' \) | sort)
fi
: >"$document"
if [ "$document_kind" = line ]; then
    printf 'word %.0s' $(seq 1024) >"$work/piece"
    while [ "$(stat -c %s "$document")" -lt 10485760 ]; do
        cat "$work/piece" "$work/piece" "$work/piece" "$work/piece" >>"$document"
    done
else
    while [ "$(stat -c %s "$document")" -lt 10485760 ]; do
        cat "${sources[@]}" >>"$document"
    done
fi
truncate -s 10485760 "$document"
echo >>"$document"
lines=$(wc -l <"$document")
line=$((lines / 2))
[ "$line" -ge 1 ] || line=1
echo "document: $(stat -c %s "$document") bytes, $lines lines; keystrokes at line $line, $keystrokes per run"

lay_out "$release" "$work/editor" "$dll"
start_screen
start_editor "$work/editor"
run() {
    probe "$probe_exe" "$@"
}
run ready 90 open "$(windows_path "$document")" sleep 2000 >/dev/null

for round in 1 2; do
    closed=$(run keystrokes "$line" "$keystrokes")
    echo "round $round, panel closed: $closed"
    # The panel opened and the outline of 10 MB drawn, then typing with the panel open.
    drawn=$(run busy "$command_outline" sleep 3000)
    echo "round $round, panel opened: $drawn"
    opened=$(run keystrokes "$line" "$keystrokes")
    echo "round $round, panel open:   $opened"
    pause=$(run pause-latency 300)
    echo "round $round, panel open, a pause after an edit: $pause"
    run command "$command_outline" sleep 100 >/dev/null
done
run saved close 60 >/dev/null
wait_editor 30 || true
