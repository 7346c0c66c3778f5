#!/usr/bin/env bash
# Tests tintworks.dll in a real Notepad++ release under wine: a portable copy with the release
# zip unpacked into plugins\tintworks\ as the editor's plug-in installer does, on a private
# virtual screen, checked from outside by npp_probe and compared with what the native command
# gives for the same text.
#
#   npp-release.sh RELEASE WORK PROBE ZIP TINTWORKS SOURCE CORPUS THEME [PALETTES]
#
# RELEASE: the editor's folder; WORK: a scratch folder of this test; PROBE: npp_probe.exe of
# the DLL's width; ZIP: the release zip of that width (or the DLL alone); TINTWORKS: the
# native command; SOURCE: the project root; CORPUS: the shared
# corpus (may be absent); THEME: light, or dark to start the editor in dark mode; PALETTES:
# the folder of light/tintworks.xml and dark/tintworks.xml as the build writes them, whose
# text colours the DLL must write. WINEPREFIX names a prefix of the release's width. Exit
# status 77 when the release or a tool is absent.
set -uo pipefail
release=$1 work=$2 probe_exe=$3 package=$4 native=$5 source=$6 corpus=$7 theme=$8
palette="${9:-}/$theme/tintworks.xml"

for tool in wine wineserver Xvfb timeout xmllint cmake; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: no $tool"
        exit 77
    fi
done
if [ ! -f "$release/notepad++.exe" ]; then
    echo "SKIP: no editor in $release"
    exit 77
fi
if [ ! -f "$package" ]; then
    echo "SKIP: no $package to install"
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
# Two modules, one importing from the other, for Go to definition across files; the sample
# Makefile once more, for the editor features; and a file of another language, where
# tintworks shows nothing.
cp "$source/tests/npp/fixtures/"*.mib "$files/"
# A word alone on its first line and then 40 kB of nothing but comment lines: the next
# line that is no comment could still make the word a definition's name.
{
    echo word
    for ((i = 0; i < 2200; i++)); do echo "-- a comment line"; done
} >"$files/comment-lines.mib"
# A string left open in a definition that never ends, 40 kB of its lines.
{
    printf 'tab OBJECT-TYPE\n    DESCRIPTION "\n'
    for ((i = 0; i < 2000; i++)); do echo "    words in a long string"; done
} >"$files/open-string.mib"
mkdir -p "$work/other" && printf 'tintLevel and $(CFLAGS)\n' >"$work/other/notes.txt"
cp "$source/examples/Makefile" "$work/other/sample.mk"
if [ -d "$corpus" ]; then
    find "$corpus/make" -maxdepth 1 -type f \( -name '*.mk' -o -name '*.mak' \) -size -25k -exec cp {} "$files/" \;
    find "$corpus/mib" -maxdepth 1 -type f -name '*.my' -size -61k -exec cp {} "$files/" \;
fi
documents=("$files"/*)

# 7.6.6 and 8.3.3 end with "Program Error" on a config.xml that lacks most of their settings,
# so only current releases start with settings of ours.
short_config=yes
case "$(basename "$release")" in
v7.* | v8.[0-3].*) short_config=no ;;
esac
# settings DARK: dark mode on (yes) or off, and spaces for tabs in every language, as
# Settings > Preferences writes them.
settings() {
    cat >"$editor/config.xml" <<EOF
<?xml version="1.0" encoding="UTF-8" ?>
<NotepadPlus>
    <GUIConfigs>
        <GUIConfig name="DarkMode" enable="$1" darkThemeName="DarkModeDefault.xml" />
        <GUIConfig name="TabSetting" replaceBySpace="yes" size="4" />
    </GUIConfigs>
</NotepadPlus>
EOF
}

lay_out "$release" "$editor" "$package" || exit 1
if [ "$short_config" = yes ]; then
    if [ "$theme" = light ]; then settings no; else settings yes; fi
fi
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

# --- Files named as Makefiles and MIB modules, which the editor opens in its own Makefile
# language and as plain text, reach our lexers; a language the user picks afterwards stays.
named="$work/named"
mkdir -p "$named"
cp "$source/examples/Makefile" "$named/Makefile"
cp "$source/examples/Makefile" "$named/GNUmakefile"
cp "$source/examples/TINTWORKS-EXAMPLE-MIB.mib" "$named/IF-MIB.txt"
for case in "Makefile make Make" "GNUmakefile make Make" "IF-MIB.txt mib Mib"; do
    set -- $case
    if run_probe open "$(windows_path "$named/$1")" language "$3" dump "$(windows_path "$out/named-$1")" \
        >"$out/named-$1.log" && compare "$out/named-$1" "$2"; then
        pass "$1 opens in $3, styled and folded as natively"
    else
        fail "$1 does not open in $3:"
        cat "$out/named-$1.log"
    fi
done
if picked=$(run_probe open "$(windows_path "$named/Makefile")" plain-text open "$(windows_path "$files/example.mk")" \
    open "$(windows_path "$named/Makefile")" language -) && grep -q '^language 0 ' <<<"$picked"; then
    pass "plain text picked for Makefile stays when it is shown again"
else
    fail "the language picked for Makefile did not stay:"
    echo "$picked"
fi

# --- Tab in a recipe inserts a tab, with spaces for tabs set for every language.
cp "$source/examples/Makefile" "$work/notes.txt"
# check_tabs SPACES: Tab in a Make buffer, and with SPACES yes in a plain-text one.
check_tabs() {
    local tabs spaces
    if tabs=$(run_probe open "$(windows_path "$files/example.mk")" tab 2) &&
        grep -qx 'tab inserted \\t usetabs 1' <<<"$tabs"; then
        pass "Tab in a Make buffer inserts a tab"
    else
        fail "Tab in a Make buffer: $tabs"
    fi
    [ "$1" = yes ] || return 0
    if spaces=$(run_probe open "$(windows_path "$work/notes.txt")" tab 2 saved) &&
        grep -q 'tab inserted \(\\s\)\+ usetabs 0' <<<"$spaces"; then
        pass "the editor's spaces for tabs hold in plain text meanwhile"
    else
        fail "spaces for tabs are not on in plain text: $spaces"
    fi
}
check_tabs "$short_config"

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
# Among the comment lines after the word: one more comment line, which leaves the word
# waiting, then a line of code, which decides it, far below the word.
edit "$files/comment-lines.mib" 1500 '-- one more\n'
edit "$files/comment-lines.mib" 1800 'OBJECT-TYPE\n'
edit "$files/open-string.mib" 1500 'more words\n'
edit "$files/open-string.mib" 1700 '" SEQUENCE OF Entry\n'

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

# --- Problems: squiggles under what the checks find, their tips, and the way between them.
checks="$work/checks"
mkdir -p "$checks"
printf 'all: build\n\nbuild:\n        cc -o app main.c\n\techo done\nendif\n' >"$checks/spaces.mk"
cp "$checks/spaces.mk" "$checks/spaces.txt"
printf '%s\n' 'CHECK-MIB DEFINITIONS ::= BEGIN' 'IMPORTS enterprises FROM SNMPv2-SMI;' \
    'checkRoot OBJECT IDENTIFIER ::= { enterprises 99 }' 'checkA OBJECT IDENTIFIER ::= { checkRoot 1 }' \
    'checkB OBJECT IDENTIFIER ::= { chekRoot 2 }' 'END' >"$checks/check.mib"
spaces_tip='error: this recipe line begins with spaces: make needs a tab here [recipe-spaces]'
endif_tip='error: this endif has no conditional open: remove it or add the ifeq/ifdef it ends [endif-without-if]'
parent_tip="error: the parent 'chekRoot' is neither defined in this module nor imported: correct the name or import it [unknown-parent]"
# expect OUTPUT LINE WHAT: passes when OUTPUT has LINE as one of its lines.
expect() {
    if grep -qxF -- "$2" <<<"$1"; then
        pass "$3"
    else
        fail "$3: the probe says:"
        echo "$1" | head -8
    fi
}
if got=$(run_probe open "$(windows_path "$checks/spaces.mk")" squiggle '        cc' squiggle $'\techo done' \
    dwell '        ' caret-at 'all:' command "$command_next_problem" expect-line 4 tip \
    command "$command_next_problem" expect-line 6 command "$command_previous_problem" expect-line 4); then
    expect "$(sed -n 1p <<<"$got")" "$(sed -n 1p <<<"$got" | grep -x 'squiggle [0-9 ]*')" "a squiggle under a recipe line indented with spaces"
    expect "$(sed -n 2p <<<"$got")" "no squiggle" "none under a recipe line with its tab"
    expect "$got" "$spaces_tip" "the squiggle's message in a tip on a resting mouse"
    expect "$got" "caret on line 6" "Next problem moves the caret from one problem to the next"
    expect "$(tail -1 <<<"$got")" "caret on line 4" "Previous problem moves it back"
else
    fail "problems in a Makefile"
    echo "$got" | head -8
fi
if got=$(run_probe open "$(windows_path "$checks/check.mib")" squiggle chekRoot squiggle checkRoot \
    dwell chekRoot command "$command_checks" sleep 300 squiggle chekRoot command "$command_checks" \
    squiggle chekRoot open "$(windows_path "$checks/spaces.txt")" squiggle '        cc'); then
    expect "$(sed -n 1p <<<"$got")" "$(sed -n 1p <<<"$got" | grep -x 'squiggle [0-9 ]*')" "a squiggle under an unknown MIB parent"
    expect "$(sed -n 2p <<<"$got")" "no squiggle" "none under the parent that is defined"
    expect "$got" "$parent_tip" "the unknown parent's message in a tip"
    expect "$(grep squiggle <<<"$got" | sed -n 3p)" "no squiggle" "Check for problems off: the squiggles go"
    expect "$(grep squiggle <<<"$got" | sed -n 4p)" "$(sed -n 1p <<<"$got")" "and on: they come back"
    expect "$(tail -1 <<<"$got")" "no squiggle" "nothing drawn in a document of another language"
else
    fail "problems in a MIB module"
    echo "$got" | head -8
fi
# The count heads the outline panel (shown for this and hidden again).
if got=$(run_probe open "$(windows_path "$checks/spaces.mk")" command "$command_outline" sleep 500 tree \
    command "$command_outline"); then
    expect "$(head -1 <<<"$got")" "2 problems: 2 errors" "the outline panel counts the problems"
else
    fail "the outline panel with problems"
fi
for document in spaces.mk check.mib; do
    run_probe open "$(windows_path "$checks/$document")" saved >/dev/null || fail "marking $document saved"
done

# --- The editor features; the outline panel stays open for the closing and the next start.
. "$(dirname "$0")/editor-features.sh"
check_editor_features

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
    open "$(windows_path "$files/example.mib")" saved \
    open "$(windows_path "$files/comment-lines.mib")" saved \
    open "$(windows_path "$files/open-string.mib")" saved \
    open "$(windows_path "$named/Makefile")" saved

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
    start_editor_as_left "$editor"
    if [[ $(basename "$release") == v7.6.6-* ]]; then
        # Its settings are saved cut short (a fault of this build), the panel's place with them.
        echo "skip: 7.6.6 keeps no panel between starts in this build"
    else
        check_panel_reopened
    fi
    close_editor "second start" ready 90 no-dialog
    if cmp -s "$config" "$out/config-before.xml"; then
        pass "a second start leaves a changed tintworks.xml untouched"
    else
        fail "the second start changed tintworks.xml"
    fi
fi

# --- A large document's check runs on a thread of its own while the editor goes on: what it
# finds is drawn only in the document and the text it was of, and the editor closes with a check
# in flight. big.mk is spaces.mk with 6 MB of assignments after its recipe; big.txt the same
# text in another language, so that a finding drawn there would lie under the same bytes. A
# start of its own without a session, so that no later start reopens them.
awk 'BEGIN { printf "all: build\n\nbuild:\n        cc -o app main.c\n\techo done\n"
    for (i = 0; i < 150000; i++) print "OBJECTS += main.o util.o parse.o lex.o" }' >"$checks/big.mk"
cp "$checks/big.mk" "$checks/big.txt"
start_editor "$editor"
# Each edit is followed by a pause just longer than the checks wait for, so that the next step
# comes while the check of the whole document runs.
if got=$(run_probe ready 90 open "$(windows_path "$checks/big.txt")" open "$(windows_path "$checks/big.mk")" \
    squiggle '        cc' insert 7 'X = 1\n' sleep 520 open "$(windows_path "$checks/big.txt")" squiggle '        cc' \
    open "$(windows_path "$checks/big.mk")" squiggle '        cc' insert 7 'Y = 2\n' sleep 520 insert 4 '\t' \
    sleep 1500 squiggle '        cc'); then
    expect "$(sed -n 1p <<<"$got")" "$(sed -n 1p <<<"$got" | grep -x 'squiggle [0-9 ]*')" "a large Makefile's problem squiggled"
    expect "$(sed -n 2p <<<"$got")" "no squiggle" "a check running when another document shows draws nothing there"
    expect "$(sed -n 3p <<<"$got")" "$(sed -n 1p <<<"$got")" "back in the Makefile, its squiggle is there"
    expect "$(sed -n 4p <<<"$got")" "no squiggle" "an edit while a check runs: after the pause, what the text has now"
else
    fail "checks of a large Makefile"
    echo "$got" | head -8
fi
close_editor "a check in flight" insert 7 'Z = 3\n' saved sleep 520

# --- The same with spaces for tabs set in the settings the release wrote itself at its close
# (7.6.6 writes them with every name cut short, so there is nothing to set).
if [ "$short_config" = no ] && grep -q '<GUIConfig name="TabSetting"' "$editor/config.xml"; then
    sed -i 's/\(<GUIConfig name="TabSetting"[^>]*replaceBySpace="\)no"/\1yes"/' "$editor/config.xml"
    start_editor "$editor"
    if run_probe ready 90; then
        check_tabs yes
    else
        fail "the start with spaces for tabs"
    fi
    close_editor "spaces for tabs" no-dialog
fi

# --- Our colours on the background of every theme, dark mode on and off, and a colour the
# user changed in the Style Configurator kept through all of it (written into the file as
# the Style Configurator writes it: 7.6.6 cannot save from there).
# attribute NAME STYLE LEXER: the attribute of a style of our file.
attribute() {
    sed -n "/<LexerType name=\"$3\"/,/<\/LexerType>/p" "$config" |
        grep -o "<WordsStyle name=\"$2\"[^>]*" | grep -o " $1=\"[^\"]*\"" | cut -d'"' -f2
}
# stylers DARK: the editor's default theme with a dark (yes) or its own light default style.
stylers() {
    if [ "$1" = yes ]; then
        sed 's/\(name="Default Style"[^>]*fgColor="\)[0-9A-Fa-f]*\("[^>]*bgColor="\)[0-9A-Fa-f]*/\1DCDCCC\23F3F3F/' \
            "$release/stylers.model.xml" >"$editor/stylers.xml"
    else
        cp "$release/stylers.model.xml" "$editor/stylers.xml"
    fi
}
palettes="${9:-}"
# check_theme WHAT: a start in the theme set up; the file's and the view's colours.
check_theme() {
    local what=$1 listing="$out/colours-$1" background palette_file wrong="" lexer default
    start_editor "$editor"
    if ! run_probe ready 90 open "$(windows_path "$files/example.mk")" colours >"$listing"; then
        fail "$what: reading the colours"
        close_editor "$what" no-dialog
        return
    fi
    close_editor "$what" no-dialog
    background=$(sed -n 's/^background //p' "$listing")
    for lexer in Make Mib; do
        default=$(attribute bgColor "$(tr 'A-Z' 'a-z' <<<"$lexer").default" "$lexer")
        [ "$default" = "$background" ] || wrong="$wrong $lexer's default background $default;"
    done
    grep -q "^0 [0-9A-F]* $background\$" "$listing" || wrong="$wrong the view's default $(grep '^0 ' "$listing");"
    [ "$(attribute fgColor make.comment Make)" = FF0000 ] || wrong="$wrong the user's comment colour in the file;"
    grep -q '^1 FF0000 ' "$listing" || wrong="$wrong the user's comment colour in the view ($(grep '^1 ' "$listing"));"
    if dark "$background"; then
        palette_file="$palettes/dark/tintworks.xml"
    else
        palette_file="$palettes/light/tintworks.xml"
    fi
    if [ -f "$palette_file" ] && ! diff <(foregrounds "$palette_file" | grep -v '^make.comment ') \
        <(foregrounds "$config" | grep -v '^make.comment ') >"$out/palette-$what.diff"; then
        wrong="$wrong not the palette of $palette_file;"
    fi
    if [ -n "$wrong" ]; then
        fail "$what (background $background):$wrong"
    else
        pass "$what: our colours on its background $background, the user's colour kept"
    fi
}
if [ -f "$config" ]; then
    sed -i 's/\(<WordsStyle name="make.comment"[^>]*fgColor="\)[0-9A-Fa-f]*/\1FF0000/' "$config"
    if [ "$theme" = dark ]; then
        settings no
        check_theme "dark mode off"
    fi
    stylers yes
    check_theme "a dark theme"
    stylers no
    check_theme "the light theme again"
    if [ "$short_config" = yes ] && [ -f "$release/themes/DarkModeDefault.xml" ]; then
        settings yes
        check_theme "dark mode on"
        if [ "$theme" = light ]; then
            settings no
            check_theme "dark mode off"
        fi
    fi
fi

echo "$failures failure(s)"
[ "$failures" = 0 ]
