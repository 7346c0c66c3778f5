# A Notepad++ release under wine on a private virtual screen, for the real-editor tests and
# the screenshots; sourced by bash scripts. The caller sets WINEPREFIX (a prefix of its own,
# made by tests/plugin/wine-prefix.sh with the release's WINEARCH), and calls stop_session on
# exit.

session_xvfb=""
session_editor=""

# The menu commands of tintworks: the editor numbers plug-in commands from 22000 in the order
# it loads them and of their tables (separators take none), and ours is the only plug-in.
command_outline=22000
command_definition=22001
command_back=22002
command_next_problem=22003
command_previous_problem=22004
command_checks=22005
command_about=22006

# start_screen [WIDTHxHEIGHT]: a virtual X screen on a free display number; sets DISPLAY.
start_screen() {
    local display=99 waited
    for (( ; ; display--)); do
        if [ "$display" -lt 10 ]; then
            echo "no free display number" >&2
            return 1
        fi
        [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ] && continue
        Xvfb ":$display" -screen 0 "${1:-1280x800}x24" -nolisten tcp >/dev/null 2>&1 &
        session_xvfb=$!
        waited=0
        while [ ! -e "/tmp/.X11-unix/X$display" ] && kill -0 "$session_xvfb" 2>/dev/null &&
            [ "$waited" -lt 100 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        # Another session may have taken the number meanwhile: its server holds the lock.
        if kill -0 "$session_xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$display" ]; then
            break
        fi
        kill "$session_xvfb" 2>/dev/null || true
        wait "$session_xvfb" 2>/dev/null || true
        session_xvfb=""
    done
    export DISPLAY=":$display"
    # A wine server left without a display would serve this session without one.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    return 0
}

# lay_out RELEASE EDITOR DLL|ZIP: a portable copy of the release in EDITOR with the DLL where a
# user puts it, or the release zip unpacked into plugins\tintworks\ as the editor's plug-in
# installer does, and nothing else of ours.
lay_out() {
    rm -rf "$2"
    cp -r "$1" "$2" && chmod -R u+w "$2" || return 1
    # An empty doLocalConf.xml keeps every setting in the editor's folder.
    : >"$2/doLocalConf.xml"
    mkdir -p "$2/plugins/tintworks" || return 1
    case "$3" in
    *.zip) (cd "$2/plugins/tintworks" && cmake -E tar xf "$(cd "$(dirname "$3")" && pwd)/$(basename "$3")") ;;
    *) cp "$3" "$2/plugins/tintworks/tintworks.dll" ;;
    esac
}

# seed_dark_mode EDITOR: the settings the editor writes for Settings > Dark Mode, so that it
# starts dark with its DarkModeDefault theme. Current releases only: 7.6.6 ends with "Program
# Error" on a config.xml that lacks most of its settings.
seed_dark_mode() {
    cat >"$1/config.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8" ?>
<NotepadPlus>
    <GUIConfigs>
        <GUIConfig name="DarkMode" enable="yes" darkThemeName="DarkModeDefault.xml" />
    </GUIConfigs>
</NotepadPlus>
EOF
}

# start_editor EDITOR [ARGUMENT]...: starts the editor in the background (session_editor is
# the process of `wine notepad++.exe`), without the files of its last session.
start_editor() {
    local folder="$1"
    shift
    start_editor_as_left "$folder" -nosession "$@"
}

# start_editor_as_left EDITOR [ARGUMENT]...: the same, as a user starts it: with what the
# editor keeps of its last session, the docked panels of plug-ins among them (current
# releases reopen none under -nosession).
start_editor_as_left() {
    local folder="$1"
    shift
    # 7.6.6 refuses the C.UTF-8 locale ("Exception On WM_CREATE").
    (cd "$folder" && LANG=C exec wine notepad++.exe "$@") >/dev/null 2>&1 &
    session_editor=$!
}

# wait_editor SECONDS: waits for the editor's process to end; its exit status, or 124 and the
# process killed when it is still running after SECONDS.
wait_editor() {
    local waited=0
    while kill -0 "$session_editor" 2>/dev/null; do
        if [ "$waited" -ge $(($1 * 10)) ]; then
            kill "$session_editor" 2>/dev/null || true
            wait "$session_editor" 2>/dev/null || true
            session_editor=""
            return 124
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    local status=0
    wait "$session_editor" || status=$?
    session_editor=""
    return "$status"
}

# probe PROBE STEP...: runs the probe on the session's screen, at most two minutes.
probe() {
    timeout 120 wine "$@"
}

# windows_path PATH: the absolute path as wine's Z: drive shows it.
windows_path() {
    printf 'Z:%s' "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" | tr / '\\'
}

# stop_session: ends the editor, the prefix's wine processes and the screen; safe under set -e.
stop_session() {
    if [ -n "$session_editor" ]; then
        kill "$session_editor" 2>/dev/null || true
        wait "$session_editor" 2>/dev/null || true
    fi
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ -n "$session_xvfb" ]; then
        kill "$session_xvfb" 2>/dev/null || true
        wait "$session_xvfb" 2>/dev/null || true
    fi
    session_editor=""
    session_xvfb=""
}
