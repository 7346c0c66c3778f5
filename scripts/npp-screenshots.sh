#!/usr/bin/env bash
# Renders the README pictures of the real editor: Notepad++ 8.9.7 (32-bit, from
# ../shared/npp/) with tintworks.dll alone installed, showing the sample Makefile and MIB
# module in its light and its dark theme, and the About box. Needs the 32-bit cross build
# (scripts/test-windows.sh), wine, Xvfb and imagemagick. TINTWORKS_SHARED names another folder
# than ../shared.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
release="${TINTWORKS_SHARED:-$root/../shared}/npp/v8.9.7-x86"
build="$root/build-windows-i686"
dll="$build/plugin/tintworks.dll"
probe_exe="$build/tests/npp/npp_probe.exe"
[ -d "$release" ] || { echo "no editor in $release" >&2; exit 1; }
[ -f "$dll" ] && [ -f "$probe_exe" ] || { echo "build $build first (scripts/test-windows.sh)" >&2; exit 1; }
command -v import >/dev/null || { echo "no import (Debian: imagemagick)" >&2; exit 1; }

export WINEPREFIX="$build/npp/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
sh tests/plugin/wine-prefix.sh wine

. tests/npp/editor-session.sh
work=$(mktemp -d)
trap 'stop_session; rm -rf "$work"' EXIT
start_screen 1024x700

# The samples under C:\examples, which the editor shows in its title.
examples="$WINEPREFIX/drive_c/examples"
trap 'stop_session; rm -rf "$work" "$examples"' EXIT
mkdir -p "$examples"
cp examples/Makefile "$examples/example.mk"
cp examples/TINTWORKS-EXAMPLE-MIB.mib "$examples/TINTWORKS-EXAMPLE-MIB.mib"
cp tests/npp/fixtures/*.mib "$examples/"
make_file='C:\examples\example.mk'
mib_file='C:\examples\TINTWORKS-EXAMPLE-MIB.mib'
user_file='C:\examples\TINT-USER-MIB.mib'

# shoot THEME: both samples in the editor of that theme; the light one shows the About box too.
shoot() {
    local theme=$1 editor="$work/editor-$1"
    lay_out "$release" "$editor" "$dll"
    [ "$theme" = light ] || seed_dark_mode "$editor"
    start_editor "$editor"
    probe "$probe_exe" ready 90 open "$make_file" sleep 1500
    import -window root "docs/npp-make-$theme.png"
    probe "$probe_exe" open "$mib_file" sleep 1500
    import -window root "docs/npp-mib-$theme.png"
    if [ "$theme" = light ]; then
        probe "$probe_exe" show-about "$command_about" sleep 500 >/dev/null
        import -window root "docs/npp-about.png"
        probe "$probe_exe" dismiss
    fi
    probe "$probe_exe" close 60 >/dev/null
    wait_editor 30
}

# shoot_features THEME: the outline panel, a tip of a resting mouse in each language, and
# where Go to definition of an imported name lands.
shoot_features() {
    local theme=$1 editor="$work/features-$1"
    lay_out "$release" "$editor" "$dll"
    [ "$theme" = light ] || seed_dark_mode "$editor"
    start_editor "$editor"
    if [ "$theme" = light ]; then
        probe "$probe_exe" ready 90 open "$user_file" command "$command_outline" sleep 1500 >/dev/null
        import -window root docs/npp-outline-mib.png
        probe "$probe_exe" dwell 'tintLevel' sleep 300 >/dev/null
        import -window root docs/npp-tip-mib.png
        probe "$probe_exe" caret-at 'tintLevel' command "$command_definition" sleep 1000 >/dev/null
        import -window root docs/npp-definition.png
        probe "$probe_exe" open "$make_file" sleep 1000 dwell 'CFLAGS) -c' sleep 300 >/dev/null
        import -window root docs/npp-tip-make.png
    else
        probe "$probe_exe" ready 90 open "$make_file" command "$command_outline" sleep 1500 \
            dwell 'CFLAGS) -c' sleep 300 >/dev/null
        import -window root docs/npp-outline-make-dark.png
    fi
    probe "$probe_exe" close 60 >/dev/null
    wait_editor 30
}

shoot light
shoot dark
shoot_features light
shoot_features dark
echo "wrote docs/npp-make-light.png, docs/npp-mib-light.png, docs/npp-make-dark.png, docs/npp-mib-dark.png, docs/npp-about.png,"
echo "docs/npp-outline-mib.png, docs/npp-tip-mib.png, docs/npp-definition.png, docs/npp-tip-make.png, docs/npp-outline-make-dark.png"
