#!/bin/sh
# Makes the wine prefix that the Windows tests run in: wine-prefix.sh <wine>
set -e
wine="$1"
ready="$WINEPREFIX/.tintworks-ready"
if [ -f "$ready" ]; then
    exit 0
fi
"$wine" wineboot --init
# The virtual screen has no window manager: wine draws window frames itself, so that the
# About box's screenshot shows its caption.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null
wineserver -w
touch "$ready"
