# The editor features of tintworks in a running release, checked from outside by npp_probe:
# the outline panel (its tree read from the panel's tree control, a click on a row, its
# colours), Go to definition and Go back in a Makefile and across two MIB modules, and the
# tips of a resting mouse. Sourced by npp-release.sh, which defines run_probe, pass, fail,
# windows_path and the command numbers; FILES holds the two modules, WORK/other the sample
# Makefile unedited and a text file.

# expect_output WHAT OUTPUT LINE...: every LINE is a line of OUTPUT.
expect_output() {
    local what=$1 output=$2 line
    shift 2
    for line in "$@"; do
        if ! grep -qxF -- "$line" <<<"$output"; then
            fail "$what: no line \"$line\" in:"
            sed 's/^/    /' <<<"$output" | head -30
            return 1
        fi
    done
    pass "$what"
}

# readable COLOURS: the probe's "background RRGGBB text RRGGBB" of a tree; in THEME's sense
# of light or dark, and the text far from its background.
readable() {
    local background text
    background=$(sed -n 's/^background \([0-9A-F]*\) text \([0-9A-F]*\)$/\1/p' <<<"$1")
    text=$(sed -n 's/^background \([0-9A-F]*\) text \([0-9A-F]*\)$/\2/p' <<<"$1")
    [ -n "$background" ] && [ -n "$text" ] || return 1
    brightness() {
        local value=$((16#$1))
        echo $(((value >> 16) * 299 + ((value >> 8) & 255) * 587 + (value & 255) * 114))
    }
    local back fore
    back=$(brightness "$background")
    fore=$(brightness "$text")
    if [ "$theme" = dark ] && [ "$back" -ge 128000 ]; then
        return 1
    fi
    [ $((back > fore ? back - fore : fore - back)) -ge 100000 ]
}

check_editor_features() {
    local make mib base plain output
    make=$(windows_path "$work/other/sample.mk")
    mib=$(windows_path "$files/TINT-USER-MIB.mib")
    base=$(windows_path "$files/TINT-BASE-MIB.mib")
    plain=$(windows_path "$work/other/notes.txt")

    # The panel over the sample Makefile: its targets, a click on one, its colours.
    if output=$(run_probe open "$make" command "$command_outline" sleep 800 tree); then
        expect_output "the outline panel lists the Makefile's targets and variables" "$output" \
            "Targets" "  all" "  tinted" "  clean" "Variables" "  CFLAGS" "Macros" "  banner" "Includes" "  config.mk"
    else
        fail "the outline panel over the Makefile"
    fi
    if run_probe click tinted expect-line 31 >/dev/null; then
        pass "a click on a row of the panel puts the caret on its line"
    else
        fail "a click on the panel's row \"tinted\""
    fi
    if output=$(run_probe tree-colours) && readable "$output"; then
        pass "the panel is readable in the $theme theme ($output)"
    else
        fail "the panel's colours in the $theme theme: $output"
    fi

    # Go to definition of a variable reference, nothing found for another, and back.
    if run_probe caret-at 'CFLAGS) -c' command "$command_definition" expect-line 5 \
        command "$command_back" expect-line 29 >/dev/null; then
        pass "Go to definition of \$(CFLAGS) lands on its line, Go back returns"
    else
        fail "Go to definition and Go back in the Makefile"
    fi
    if output=$(run_probe caret-at 'DEBUG),1' command "$command_definition" tip); then
        expect_output "no definition of \$(DEBUG): a call tip says so" "$output" \
            "tip shown" "No definition of DEBUG in this Makefile"
    else
        fail "Go to definition of \$(DEBUG)"
    fi

    # Tips of a resting mouse in the Makefile: a reference, and none over a comment.
    if output=$(run_probe dwell 'CFLAGS) -c' dwell 'Try: tintworks'); then
        expect_output "a rest on \$(CFLAGS) shows its definitions, none on a comment" "$output" \
            "CFLAGS := -O2 -Wall  (line 5)" "CFLAGS += -g  (line 17)" "no tip"
    else
        fail "tips in the Makefile"
    fi

    # The panel over a MIB module, which follows the active buffer.
    if output=$(run_probe open "$mib" sleep 800 tree); then
        expect_output "the panel follows to the MIB module: its OID tree and imports" "$output" \
            "TINT-USER-MIB" "  Imports" "    TINT-BASE-MIB" "      tintLevel" "  OID tree" \
            "    tintUser(2)  1.3.6.1.4.1.99998.2" "      tintShade(1)  1.3.6.1.4.1.99998.2.1" "    tintPort(7)  ?"
    else
        fail "the outline panel over the MIB module"
    fi

    if run_probe click 'tintShade(1)  1.3.6.1.4.1.99998.2.1' expect-line 15 >/dev/null; then
        pass "a click on a node of the OID tree puts the caret on its definition"
    else
        fail "a click on the OID tree's node tintShade"
    fi

    # Go to definition into the imported module's file, and back.
    if output=$(run_probe caret-at 'tintLevel' command "$command_definition" expect-line 16 title \
        command "$command_back" expect-line 8 title); then
        expect_output "Go to definition of an imported name opens its module at its line, Go back returns" \
            "$output" "title $base" "title $mib"
    else
        fail "Go to definition across the two MIB modules"
    fi

    # Tips over MIB names: a definition, an import from the other file, an unresolved one.
    if output=$(run_probe dwell 'tintShade OBJECT' dwell 'tintLevel' dwell 'ifIndex 7'); then
        expect_output "rests on MIB names show OID, kind, clauses and description, or why not" "$output" \
            "tintShade  1.3.6.1.4.1.99998.2.1" \
            "OBJECT-TYPE  SYNTAX Integer32  MAX-ACCESS read-write  STATUS current" \
            "A shade, as bright as tintLevel says." \
            "tintLevel  1.3.6.1.4.1.99998.1  (TINT-BASE-MIB)" "How bright the tint is." \
            "ifIndex  (module IF-MIB not found on the path)"
    else
        fail "tips in the MIB module"
    fi

    # An edit: the panel draws it after a pause in typing.
    if output=$(run_probe insert 21 'tintNew OBJECT IDENTIFIER ::= { tintUser 9 }\n' sleep 1500 tree saved); then
        expect_output "the panel follows an edit after a pause" "$output" \
            "      tintShade(1)  1.3.6.1.4.1.99998.2.1" "      tintNew(9)  1.3.6.1.4.1.99998.2.9" \
            "    tintPort(7)  ?"
    else
        fail "the panel after an edit"
    fi

    # Another language's buffer: no tip, and Go to definition does nothing.
    if output=$(run_probe open "$plain" dwell 'tintLevel' command "$command_definition" tip); then
        expect_output "nothing in a buffer of another language" "$output" "no tip" "tip not shown"
    else
        fail "a buffer of another language"
    fi
}

# check_panel_reopened: on the next start, the panel left open is there again.
check_panel_reopened() {
    local output
    if output=$(run_probe ready 90 open "$(windows_path "$files/TINT-USER-MIB.mib")" sleep 800 tree); then
        expect_output "the next start shows the panel left open" "$output" "TINT-USER-MIB" "  OID tree"
    else
        fail "no outline panel on the next start"
    fi
}
