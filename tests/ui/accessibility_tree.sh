#!/usr/bin/env bash
# What screen readers see of the real program over AT-SPI, on a virtual display with its own
# session bus and accessibility bus: the tree of every window (accessibility_tree.py) at start,
# during a job (with its progress window), after it, with the About window open, and with each
# window of the Options menu, opened from the keyboard and closed with Escape; in the store
# edition the review prompt of the fifth launch is there at start.
#
#   accessibility_tree.sh PROGRAM [check direct|store]
#
# With check, it prints nothing but fails unless screen readers are told what the controls do:
# the pop-up menu by its own name, the separator as a separator, the links as links, the result
# on Combine Files, the Options menu's items, dialog and list, and (store edition) the review
# prompt as a window.
set -euo pipefail

if [ -z "${MARROWIND_ON_XVFB:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work" 2>/dev/null || true' EXIT
    chmod 700 "$work"
    # A runtime folder of its own, so that no other session's accessibility bus is found.
    MARROWIND_ON_XVFB=1 XDG_RUNTIME_DIR="$work" MARROWIND_WORK="$work" \
        xvfb-run -a -n $((100 + RANDOM % 900)) -s '-screen 0 1280x1024x24' \
        dbus-run-session -- bash "$0" "$@" \
        >"$work/trees.txt" 2>"$work/errors.txt" || true
    if [ "${2:-}" != check ]; then
        cat "$work/trees.txt"
        exit
    fi
    failures=0
    expect() {
        grep -qF -- "$1" "$work/trees.txt" || {
            echo "accessibility_tree: missing: $1" >&2
            failures=$((failures + 1))
        }
    }
    expect '      combo box "Output file type"'
    expect '      separator ""'
    expect '      text "Output file name"'
    expect '      push button "About Marrowind"'
    expect "      push button \"Combine Files\" | We're done. Joined created. 2 files checked and combined."
    expect '    image "Marrowind picture"'
    expect '    link "hi@tarnwick.example"'
    expect '      link "Join Mailing List"'
    expect '          menu item "Check That Header Rows Match"'
    expect '          menu item "Preview Files…"'
    expect '  dialog "File Column Name"'
    expect '    check box "Name the file column in the header row"'
    expect '    text "Column name"'
    expect '  dialog "Preview Files"'
    expect '    list "Files to combine"'
    expect '=== both closed with Escape'
    if grep -q '^      frame ""' "$work/trees.txt"; then
        echo "accessibility_tree: a control shows as a frame" >&2
        failures=$((failures + 1))
    fi
    if [ "${3:-}" = store ]; then
        expect '  frame "Thanks!"'
    fi
    [ "$failures" -eq 0 ] || { cat "$work/trees.txt" "$work/errors.txt" >&2; exit 1; }
    echo "accessibility_tree: every control tells what it does"
    exit
fi
program=$1 work=$MARROWIND_WORK
here=$(dirname "$0")
# The job folders and the last session; the program keeps the session bus of this session,
# which carries the accessibility bus.
bus=$DBUS_SESSION_BUS_ADDRESS
# shellcheck source-path=SCRIPTDIR
source "$here/xvfb_windows.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; true; }
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
openbox >/dev/null 2>&1 &
sleep 1
wait_for_window_manager

make_job_folders "$work" 2
write_last_session "$work/data" "$work"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 PATH="$work/slow:$PATH" XDG_DATA_HOME="$work/data" \
    "$program" 2>/dev/null &
pid=$!

tree() { echo "=== $1"; /usr/bin/python3 "$here/accessibility_tree.py" Marrowind 15; }
# Waits up to 15 s until a window titled exactly $1 is on screen (shown) or gone (gone).
wait_for() {
    for _ in $(seq 75); do
        if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
            [ "$2" = shown ] && return 0
        else
            [ "$2" = gone ] && return 0
        fi
        sleep 0.2
    done
    echo "accessibility_tree: \"$1\" never $2" >&2
    return 1
}
wait_for Marrowind shown
main=$(xdotool search --onlyvisible --name '^Marrowind$' | head -n 1)
menu=$(menu_height "$main")
tree "at start"
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 314 $((menu + 433)) click 1 # "Reload Last Session"
skip_header_rows "$main" "$menu"
xdotool mousemove --window "$main" 175 $((menu + 286)) click 1 # "Combine Files"
wait_for 'Combining Files' shown
tree "during a job"
wait_for 'Combining Files' gone
tree "after the job"
xdotool mousemove --window "$main" 375 $((menu + 20)) click 1 # "?"
wait_for 'About Marrowind...' shown
tree "with the About window"
xdotool key Escape
wait_for 'About Marrowind...' gone
# The Options menu's two windows, each opened from the keyboard and closed with Escape.
xdotool windowactivate --sync "$main" key alt+o c # "File Column Name…"
wait_for 'File Column Name' shown
tree "with the file column dialog"
xdotool key Escape
wait_for 'File Column Name' gone
xdotool windowactivate --sync "$main" key ctrl+l # "Preview Files…"
wait_for 'Preview Files' shown
tree "with the preview"
xdotool key Escape
wait_for 'Preview Files' gone
echo "=== both closed with Escape"
