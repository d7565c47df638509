# shellcheck shell=bash disable=SC2154 # pid and work are the sourcing test's
# What the tests that drive the real program on a virtual display (Xvfb) share: reading the
# titles the window system shows (_NET_WM_NAME) and clicking and pressing keys in windows, with
# xdotool and xprop. Sourced by a test that keeps the program's process id in $pid and its
# temporary folder in $work, and defines fail MESSAGE, which ends the test.

# No session bus for the program: neither the desktop's, nor one that Qt would otherwise start
# through dbus-launch, which outlives the program and writes into its data folder while the
# test removes it.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/marrowind-test-bus

# Ends the program if it still runs and removes $work: the test's trap on EXIT.
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}

# The _NET_WM_NAME of the window, as a line `_NET_WM_NAME(UTF8_STRING) = "title"`; read in a
# UTF-8 locale, so that a title that is not ASCII shows as its characters.
window_name() {
    LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_NAME
}

# The _NET_WM_NAME of every window of the program that is on screen, one a line.
titles() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        window_name "$window" | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
    done
}

# Whether the program still runs, for a failure message: "still running" or "no longer
# running" (a program that has ended but not been reaped counts as ended).
program_state() {
    case $(ps -o stat= -p "$pid" 2>/dev/null) in
    '' | Z*) echo "no longer running" ;;
    *) echo "still running" ;;
    esac
}

# The window whose title is exactly $1, once it is on screen (waits up to 30 s: a start on a
# loaded machine can be slow, and the time is spent only when the test fails).
window_titled() {
    local window
    for _ in $(seq 150); do
        for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            if [ "$(window_name "$window")" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; then
                echo "$window"
                return 0
            fi
        done
        sleep 0.2
    done
    fail "no window titled exactly \"$1\" (the program is $(program_state))"
}

# Returns once no window titled $1 is on screen (waits up to 15 s).
gone() {
    for _ in $(seq 75); do
        titles | grep -qxF "$1" || return 0
        sleep 0.2
    done
    fail "\"$1\" stayed on screen"
}

# Returns once the window manager (started by the test) manages windows, waits up to 15 s: until
# then xdotool cannot activate a window, and a test on a loaded machine would fail on it.
wait_for_window_manager() {
    for _ in $(seq 75); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.2
    done
    echo "no window manager on the display" >&2
    return 1
}

# A click at x, y of a window's content area (the main window's lies below its menu bar).
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

press_escape() {
    xdotool windowfocus --sync "$1" key Escape
}

# The height of the main window's menu bar, above its 542-pixel-high content area.
menu_height() {
    echo $(($(xwininfo -id "$1" | awk '/Height:/ {print $2}') - 542))
}

# Lays out what a job works on under the folder $1: in/ with a.txt and b.txt, an empty out/, and
# slow/tail, a tail that starts $2 seconds late (put slow/ first on PATH), so that a job that
# skips header rows (skip_header_rows) lasts long enough to show its progress window. (Not a
# slow cat: the shell that runs the job's commands may have cat built in.)
make_job_folders() {
    mkdir -p "$1/in" "$1/out" "$1/slow"
    printf 'a\n' >"$1/in/a.txt"
    printf 'b\n' >"$1/in/b.txt"
    printf '#!/bin/sh\nsleep %s\nexec /usr/bin/tail "$@"\n' "$2" >"$1/slow/tail"
    chmod +x "$1/slow/tail"
}

# Ticks "Skip first line (Header row) in all files except first." in the main window $1, whose
# menu bar is $2 pixels high: a job's second file then goes through tail.
skip_header_rows() {
    xdotool mousemove --window "$1" 100 $(($2 + 466)) click 1
}

# Writes into the application-data folder $1 the settings of a last session that combined the
# folders of make_job_folders $2 into "Joined", so that "Reload Last Session" sets both
# folders; its launch count makes the store edition's next start its fifth.
write_last_session() {
    local encoded_in encoded_out
    encoded_in=$(printf '%s' "$2/in" | base64 -w0)
    encoded_out=$(printf '%s' "$2/out" | base64 -w0)
    mkdir -p "$1/Marrowind"
    cat >"$1/Marrowind/settings.xml" <<SETTINGS
<?xml version="1.0" encoding="UTF-8"?>
<xmldict version="1.1">
<key>sourceFolder</key><file>$encoded_in</file>
<key>outputFolder</key><file>$encoded_out</file>
<key>targetFilename</key><string>Joined</string>
<key>open_counter</key><integer>4</integer>
</xmldict>
SETTINGS
}
