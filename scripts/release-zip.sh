#!/usr/bin/env bash
# Writes the release zip of one tintworks.dll for the editor's plug-in installer, and the entry
# of the installer's list for it:
#   scripts/release-zip.sh DLL OUTPUT-FOLDER x86|x64
# OUTPUT-FOLDER/tintworks-<version>-<width>.zip holds tintworks.dll alone, at its root (the
# installer unpacks it into plugins\tintworks\); nothing in it replaces a user's settings, since
# the DLL writes its configuration file itself. OUTPUT-FOLDER/pl.<width>.json is the list's
# form with our one entry: the version as the DLL's version resource says it, the id the
# SHA-256 of the zip. TINTWORKS_DOWNLOAD_URL is the address of the folder the zips are
# published in, TINTWORKS_HOMEPAGE the project's page.
set -euo pipefail
dll=$1 out=$2 width=$3
case $width in
x86 | x64) ;;
*)
    echo "release-zip.sh: the width is x86 or x64, not $width" >&2
    exit 2
    ;;
esac
homepage=${TINTWORKS_HOMEPAGE:-https://tintworks.example.invalid}
download=${TINTWORKS_DOWNLOAD_URL:-$homepage/releases}

# dll_version FILE: the file version of the DLL's version resource, from its fixed part (after
# the signature FEEF04BD, the structure's version, then the two halves of the file version).
dll_version() {
    local offset
    offset=$(LC_ALL=C grep -obUaP '\xBD\x04\xEF\xFE' "$1" | head -1 | cut -d: -f1)
    [ -n "$offset" ] || return 1
    set -- $(od -An -tu4 -j $((offset + 8)) -N 8 "$1")
    echo "$(($1 >> 16)).$(($1 & 65535)).$(($2 >> 16)).$(($2 & 65535))"
}

version=$(dll_version "$dll") || {
    echo "release-zip.sh: no version resource in $dll" >&2
    exit 1
}
name=tintworks-$version-$width.zip
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$out/stage-$width
rm -rf "$stage" "$out/$name"
mkdir -p "$stage"
cp "$dll" "$stage/tintworks.dll"
(cd "$stage" && cmake -E tar cf "$out/$name" --format=zip tintworks.dll)
rm -rf "$stage"
id=$(sha256sum "$out/$name" | cut -d' ' -f1)

cat >"$out/pl.$width.json" <<JSON
{
    "name": "tintworks for the $width plug-in list",
    "version": "$version",
    "npp-plugins": [
        {
            "folder-name": "tintworks",
            "display-name": "tintworks",
            "version": "$version",
            "npp-compatible-versions": "[7.6.6,]",
            "id": "$id",
            "repository": "$download/$name",
            "description": "Syntax highlighting and folding for Makefiles (the Make language) and SNMP MIB modules (the Mib language). Makefiles and MIB modules open in them by name, Tab inserts a tab in Makefiles, and the colours follow the editor's theme without touching the ones you change.",
            "author": "The tintworks developers",
            "homepage": "$homepage"
        }
    ]
}
JSON
echo "$out/$name $id"
