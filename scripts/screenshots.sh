#!/usr/bin/env bash
# Renders the README's pictures into docs/: the bundled samples in a terminal (run under
# tmux, captured with its colours) and as an HTML page, both through headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target tintworks_cli >/dev/null
mkdir -p docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
shoot() {  # shoot PAGE PNG WIDTH HEIGHT
  chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" --hide-scrollbars --window-size="$3,$4" \
    --screenshot="$2" "file://$1" >/dev/null 2>&1
}
terminal() {  # terminal NAME ROWS WIDTH COMMAND...
  local name=$1 rows=$2 width=$3
  shift 3
  tmux kill-session -t tintworks-shot 2>/dev/null || true
  tmux new-session -d -s tintworks-shot -x 100 -y "$rows" -e COLORTERM=truecolor "$*; sleep 30"
  sleep 1
  tmux capture-pane -e -p -t tintworks-shot >"$work/$name.ansi"
  tmux kill-session -t tintworks-shot
  node scripts/terminal-to-html.js "\$ $*" <"$work/$name.ansi" >"$work/$name.html"
  shoot "$work/$name.html" "docs/$name.png" "$width" $((rows * 19 + 84))
}
terminal terminal-make 51 740 build/cli/tintworks -n examples/Makefile
terminal terminal-mib 51 800 "build/cli/tintworks -n --color=always examples/TINTWORKS-EXAMPLE-MIB.mib | head -n 50"
build/cli/tintworks --format html examples/TINTWORKS-EXAMPLE-MIB.mib >"$work/page.html"
shoot "$work/page.html" docs/html-page.png 1000 900
build/cli/tintworks --format html --theme light examples/Makefile >"$work/page-light.html"
shoot "$work/page-light.html" docs/html-page-light.png 1000 900
ls -l docs/*.png
