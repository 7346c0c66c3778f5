#!/bin/sh
# Runs a command on a private virtual X screen, which it starts and stops itself.
set -u
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display - 1))
    if [ "$display" -lt 10 ]; then
        echo "with-xvfb: no free display number" >&2
        exit 1
    fi
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
waited=0
while [ ! -e "/tmp/.X11-unix/X$display" ]; do
    if [ "$waited" -ge 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "with-xvfb: Xvfb did not start on :$display" >&2
        kill "$xvfb" 2>/dev/null
        exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
done
# A wine server left from programs without a display would serve this one without it.
if [ -n "${WINEPREFIX:-}" ] && command -v wineserver >/dev/null 2>&1; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
fi
DISPLAY=":$display" "$@"
status=$?
if [ -n "${WINEPREFIX:-}" ] && command -v wineserver >/dev/null 2>&1; then
    wineserver -k 2>/dev/null
fi
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit "$status"
