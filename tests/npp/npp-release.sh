#!/usr/bin/env bash
# Tests tintworks.dll in a real Notepad++ release under wine: a portable copy with the DLL
# alone, as a user installs it, on a private virtual screen, checked from outside by
# npp_probe and compared with what the native command gives for the same text.
#
#   npp-release.sh RELEASE WORK PROBE DLL TINTWORKS SOURCE CORPUS THEME [PALETTES]
#
# RELEASE: the editor's folder; WORK: a scratch folder of this test; PROBE: npp_probe.exe of
# the DLL's width; TINTWORKS: the native command; SOURCE: the project root; CORPUS: the shared
# corpus (may be absent); THEME: light, or dark to start the editor in dark mode; PALETTES:
# the folder of light/tintworks.xml and dark/tintworks.xml as the build writes them, whose
# text colours the DLL must write. WINEPREFIX names a prefix of the release's width. Exit
# status 77 when the release or a tool is absent.
set -uo pipefail
release=$1 work=$2 probe_exe=$3 dll=$4 native=$5 source=$6 corpus=$7 theme=$8
palette="${9:-}/$theme/tintworks.xml"

for tool in wine wineserver Xvfb timeout xmllint; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: no $tool"
        exit 77
    fi
done
if [ ! -f "$release/notepad++.exe" ]; then
    echo "SKIP: no editor in $release"
    exit 77
fi
if [ ! -x "$native" ]; then
    echo "SKIP: no native command $native to compare with (build it first)"
    exit 77
fi

. "$(dirname "$0")/editor-session.sh"
trap stop_session EXIT

failures=0
fail() {
    echo "FAIL [${SECONDS}s]: $*"
    failures=$((failures + 1))
}
pass() {
    echo "ok [${SECONDS}s]: $*"
}

editor="$work/editor"
files="$work/files"
out="$work/out"
rm -rf "$work" && mkdir -p "$files" "$out" || exit 1
config="$editor/plugins/Config/tintworks.xml"

# The documents: our samples, and the corpus files whose extensions the editor maps to our
# languages, Makefiles up to 24 kB and MIB modules up to 60 kB, some 7000 lines in all (the
# probe asks for every line's fold level, at half a millisecond a line or more on a busy
# machine). `Makefile` itself opens as the editor's own Makefile language, so the sample goes
# by an extension.
cp "$source/examples/Makefile" "$files/example.mk"
cp "$source/examples/TINTWORKS-EXAMPLE-MIB.mib" "$files/example.mib"
if [ -d "$corpus" ]; then
    find "$corpus/make" -maxdepth 1 -type f \( -name '*.mk' -o -name '*.mak' \) -size -25k -exec cp {} "$files/" \;
    find "$corpus/mib" -maxdepth 1 -type f -name '*.my' -size -61k -exec cp {} "$files/" \;
fi
documents=("$files"/*)

lay_out "$release" "$editor" "$dll" || exit 1
[ "$theme" = light ] || seed_dark_mode "$editor"
start_screen || exit 1
run_probe() {
    probe "$probe_exe" "$@"
}

# compare LISTING LEXER: the editor's listing against a native lex of the same text.
compare() {
    local listing=$1 lexer=$2
    if ! "$native" --lexer "$lexer" --format styles "$listing.text" | tail -n +2 >"$listing.native"; then
        fail "native lex of $listing.text"
        return 1
    fi
    if ! cmp -s "$listing" "$listing.native"; then
        fail "$(basename "$listing"): the editor's styles and fold levels differ from the native lex:"
        diff "$listing.native" "$listing" | head -8
        return 1
    fi
    return 0
}

lexer_of() {
    case "$1" in
    *.mk | *.mak) echo make ;;
    *) echo mib ;;
    esac
}

# --- First start, with the DLL alone.
start_editor "$editor"
if ! run_probe ready 90; then
    fail "the editor did not come up without a dialog box"
    exit 1
fi
pass "started with the DLL alone, no dialog box"

if [ ! -f "$config" ]; then
    fail "no plugins\\Config\\tintworks.xml after the first start"
elif ! xmllint --noout "$config"; then
    fail "plugins\\Config\\tintworks.xml is not well-formed"
else
    pass "plugins\\Config\\tintworks.xml written"
fi

theme_line=$(run_probe theme) || fail "no answer on the editor's theme"
echo "editor: $theme_line"

# --- Every document, lexed whole by the editor.
steps=()
for document in "${documents[@]}"; do
    steps+=(open "$(windows_path "$document")" dump "$(windows_path "$out/$(basename "$document")")")
done
if run_probe "${steps[@]}"; then
    matched=0
    for document in "${documents[@]}"; do
        listing="$out/$(basename "$document")"
        if ! cmp -s "$listing.text" "$document"; then
            fail "$(basename "$document"): the editor holds other text than the file"
        elif compare "$listing" "$(lexer_of "$document")"; then
            matched=$((matched + 1))
        fi
    done
    if [ "$matched" = ${#documents[@]} ]; then
        pass "all ${#documents[@]} documents styled and folded as natively"
    else
        fail "only $matched of ${#documents[@]} documents styled and folded as natively"
    fi
else
    fail "reading the documents back"
fi

# --- An edit in each sample, restyled by the editor where it stopped, and a fold toggled.
edit() {
    local document=$1 line=$2 text=$3
    local listing
    listing="$out/edited-$(basename "$document")"
    if ! run_probe open "$(windows_path "$document")" insert "$line" "$text" restyle \
        listing "$(windows_path "$listing")" fold; then
        fail "editing $(basename "$document")"
    elif compare "$listing" "$(lexer_of "$document")"; then
        pass "$(basename "$document"): edited, restyled as natively, a fold toggled"
    fi
}
edit "$files/example.mk" 5 'X = a \\\n\tb\n'
edit "$files/example.mib" 21 '-- "\ntintNew OBJECT IDENTIFIER ::= { tintworksObjects 9 }\n'

# --- About, through the plug-in's menu command.
if about=$(run_probe about "$command_about"); then
    if grep -qx "tintworks - syntax highlighting lexer package" <<<"$about" &&
        grep -qx "Version: 1.1.0.0" <<<"$about"; then
        pass "About box shown and closed"
    else
        fail "the About box says:"
        echo "$about"
    fi
else
    fail "About through its menu command"
fi

# --- A change of code page, which makes the component ask the lexer for its line ends.
if run_probe open "$(windows_path "$files/example.mib")" codepage \
    dump "$(windows_path "$out/codepage-example.mib")" no-dialog &&
    compare "$out/codepage-example.mib" mib; then
    pass "code page changed and back: the editor runs and styles"
else
    fail "code-page change"
fi

# --- Closing.
# close_editor WHICH [STEP]...: runs the steps, then closes the editor; it must end by itself.
close_editor() {
    local which=$1
    shift
    local grace=30
    if ! run_probe "$@" close 60; then
        fail "closing the editor ($which)"
        grace=1
    fi
    wait_editor "$grace"
    local status=$?
    [ "$status" = 0 ] || fail "the editor ended with status $status ($which)"
}
# The edited samples are marked saved, so that closing asks nothing.
close_editor "first start" open "$(windows_path "$files/example.mk")" saved \
    open "$(windows_path "$files/example.mib")" saved

# --- The palette the DLL chose, and a second start that must leave a changed file alone.
# dark COLOUR: whether an RRGGBB colour is dark, by its weighted brightness.
dark() {
    local value=$((16#$1))
    [ $(((value >> 16) * 299 + ((value >> 8) & 255) * 587 + (value & 255) * 114)) -lt 128000 ]
}
# foregrounds FILE: every style's name and text colour, which make the palette.
foregrounds() {
    grep -o '<WordsStyle name="[^"]*"[^>]*fgColor="[0-9A-Fa-f]*"' "$1" |
        sed 's/<WordsStyle name="\([^"]*\)".*fgColor="\([0-9A-Fa-f]*\)"/\1 \2/'
}
check_palette() {
    local styles defaults colour wrong=""
    styles=$(grep -c '<WordsStyle ' "$config")
    # The default style's background is the one under all text.
    defaults=$(grep -o '<WordsStyle [^>]*styleID="0"[^>]*bgColor="[0-9A-Fa-f]\{6\}"' "$config" |
        grep -o '[0-9A-Fa-f]\{6\}"$' | tr -d '"')
    for colour in $defaults; do
        if [ "$theme" = dark ]; then
            dark "$colour" || wrong="$wrong $colour"
        else
            ! dark "$colour" || wrong="$wrong $colour"
        fi
    done
    if [ "$theme" = dark ] && ! grep -q ' dark 1$' <<<"$theme_line"; then
        fail "the editor did not start in dark mode"
    elif [ "$styles" = 0 ] || [ "$(wc -w <<<"$defaults")" != 2 ]; then
        fail "tintworks.xml has no default style with a background for each lexer"
    elif [ -n "$wrong" ]; then
        fail "default backgrounds not for a $theme editor in tintworks.xml:$wrong"
    elif [ -f "$palette" ] && ! diff <(foregrounds "$palette") <(foregrounds "$config") >"$out/palette.diff"; then
        fail "tintworks.xml does not carry the $theme palette of $palette:"
        head -8 "$out/palette.diff"
    else
        pass "tintworks.xml holds the $theme palette ($styles styles)"
    fi
}
if [ -f "$config" ]; then
    check_palette
    echo '<!-- changed by the user -->' >>"$config"
    cp "$config" "$out/config-before.xml"
    start_editor "$editor"
    close_editor "second start" ready 90 no-dialog
    if cmp -s "$config" "$out/config-before.xml"; then
        pass "a second start leaves a changed tintworks.xml untouched"
    else
        fail "the second start changed tintworks.xml"
    fi
fi

echo "$failures failure(s)"
[ "$failures" = 0 ]
