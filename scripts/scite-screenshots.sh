#!/usr/bin/env bash
# Renders the README pictures of SciTE 5 showing the sample Makefile and MIB module with
# our lexers from build/plugin/libtintworks.so. Needs scite, Xvfb and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
library="$root/build/plugin/libtintworks.so"
[ -f "$library" ] || { echo "build libtintworks.so first (scripts/test-all.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
cat > "$work/home/.SciTEUser.properties" <<PROPS
import $root/plugin/modern/scite/tintworks
lexilla.path=$library
ext.lua.startup.script=$root/plugin/modern/scite/tintworks.lua
check.if.already.open=0
save.session=0
save.recent=0
position.left=0
position.top=0
position.width=1100
position.height=860
font.base=font:DejaVu Sans Mono,size:10
font.small=font:DejaVu Sans Mono,size:9
font.comment=font:DejaVu Sans Mono,size:10
font.monospace=font:DejaVu Sans Mono,size:10
fold.symbols=3
line.margin.visible=1
toolbar.visible=0
statusbar.visible=1
PROPS

shoot() {  # file, picture
    HOME="$work/home" xvfb-run -a -s "-screen 0 1100x860x24" sh -c '
        scite "$1" & pid=$!
        sleep 4
        import -window root "$2"
        kill "$pid"' shoot "$1" "$2"
}

shoot "$root/tests/scite/fixtures/sample.mk" "$root/docs/scite-make.png"
shoot "$root/tests/scite/fixtures/TINTWORKS-DEMO-MIB.txt" "$root/docs/scite-mib.png"
echo "wrote docs/scite-make.png and docs/scite-mib.png"
