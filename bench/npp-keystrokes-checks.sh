#!/usr/bin/env bash
# The time of a keystroke in the real editor with the checks on and off: a Makefile of SIZE
# megabytes (the corpus repeated), keys typed into it one after the other and with pauses in
# between, so that the checks run between them. A benchmark that reports, not a test.
#
#   bench/npp-keystrokes-checks.sh RELEASE DLL PROBE [SIZE] [KEYS] [ROUNDS]
#
# ROUNDS repeats the four timings, on and off in turn, so that a change in the machine's load
# shows as such rather than as a difference between on and off.
#
# RELEASE: an editor folder of ../shared/npp/; DLL and PROBE: tintworks.dll and npp_probe.exe
# of its width (build-windows-*/plugin/tintworks.dll, build-windows-*/tests/npp/npp_probe.exe).
# The corpus is read from ../shared/corpus, or from TINTWORKS_CORPUS_DIR.
set -uo pipefail
release=$(cd "$1" && pwd) dll=$(realpath "$2") probe_exe=$(realpath "$3") size=${4:-10} keys=${5:-60}
rounds=${6:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
corpus="${TINTWORKS_CORPUS_DIR:-$root/../shared/corpus}/make"
[ -d "$corpus" ] || { echo "no corpus in $corpus" >&2; exit 1; }
. "$root/tests/npp/editor-session.sh"

work=$(mktemp -d /tmp/tintworks-keys-XXXXXX)
trap 'stop_session; rm -rf "$work"' EXIT
case "$release" in *-x64) arch=win64 ;; *) arch=win32 ;; esac
export WINEPREFIX="$work/prefix" WINEARCH=$arch WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
sh "$root/tests/plugin/wine-prefix.sh" wine >/dev/null 2>&1

# The corpus repeated up to SIZE MB, with a line to type at in its middle.
document="$work/big.mk"
: >"$document"
while [ "$(stat -c %s "$document")" -lt $((size * 1048576 / 2)) ]; do
    cat "$corpus"/*.mk >>"$document"
done
printf 'typed-here: ; @echo\n' >>"$document"
while [ "$(stat -c %s "$document")" -lt $((size * 1048576)) ]; do
    cat "$corpus"/*.mk >>"$document"
done

lay_out "$release" "$work/editor" "$dll" || exit 1
start_screen || exit 1
start_editor "$work/editor" "$(windows_path "$document")"
probe "$probe_exe" ready 120 >/dev/null || { echo "the editor did not come up" >&2; exit 1; }
probe "$probe_exe" sleep 3000 >/dev/null

at='typed-here: ; @echo'
echo "$(basename "$release"), $(stat -c %s "$document") bytes, $keys keys each:"
run() {
    local label=$1 gap=$2
    printf '  %-40s ' "$label"
    probe "$probe_exe" type "$keys" "$gap" "$at"
}
for ((round = 1; round <= rounds; round++)); do
    [ "$rounds" = 1 ] || echo " round $round:"
    run "checks on, typed without a pause" 0
    run "checks on, 700 ms between keys" 700
    probe "$probe_exe" command "$command_checks" >/dev/null
    run "checks off, typed without a pause" 0
    run "checks off, 700 ms between keys" 700
    probe "$probe_exe" command "$command_checks" >/dev/null
done
probe "$probe_exe" saved close 60 >/dev/null
