#!/usr/bin/env bash
# Closing the main window through the window manager (openbox, on a virtual display) and
# pressing Ctrl+Q while a job's progress window is up end the real program as a termination
# signal does: the job is cancelled, the output is as it was, the settings are written and the
# program ends with status 0. The time it took is printed (a second at most is the aim; it is
# not asserted, as timings are not).
#
#   close_during_job_test.sh PROGRAM
set -euo pipefail

if [ -z "${MARROWIND_ON_XVFB:-}" ]; then
    MARROWIND_ON_XVFB=1 exec xvfb-run -a -n $((100 + RANDOM % 900)) \
        -s '-screen 0 1280x1024x24' bash "$0" "$@"
fi
program=$1
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/xvfb_windows.sh"

work=$(mktemp -d)
pid= wm=
# The window manager goes too.
stop() {
    cleanup
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    true
}
trap stop EXIT

fail() {
    echo "close_during_job_test: $*" >&2
    echo "titles shown: $(titles | paste -sd '|')" >&2
    exit 1
}

openbox >/dev/null 2>&1 &
wm=$!
wait_for_window_manager || fail "openbox did not start"

make_job_folders "$work" 30

# One run: start the program on the last session, combine, and end it with $1 while the
# progress window is up.
run() {
    local how=$1 data="$work/data-$1"
    mkdir -p "$data"
    chmod 700 "$data"
    write_last_session "$data" "$work"
    printf 'kept\n' >"$work/out/Joined.txt"
    PATH="$work/slow:$PATH" XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$data" "$program" &
    pid=$!
    local main menu progress
    main=$(window_titled Marrowind)
    menu=$(menu_height "$main")
    xdotool mousemove --window "$main" 314 $((menu + 433)) click 1 # "Reload Last Session"
    skip_header_rows "$main" "$menu"
    xdotool mousemove --window "$main" 175 $((menu + 286)) click 1 # "Combine Files"
    progress=$(window_titled 'Combining Files')
    rm "$data/Marrowind/settings.xml"

    local started ended status=0
    started=$(date +%s%N)
    case $how in
    close) wmctrl -i -c "$main" ;; # the window manager asks the main window to close
    quit) xdotool windowactivate --sync "$progress" key ctrl+q ;;
    esac
    wait "$pid" || status=$?
    ended=$(date +%s%N)
    pid=
    local took=$(((ended - started) / 1000000))
    echo "close_during_job_test: $how ended the program in $took ms with status $status"
    [ "$status" -eq 0 ] || fail "$how: exit status $status"
    [ "$(cat "$work/out/Joined.txt")" = kept ] || fail "$how: the output was not put back"
    grep -q '<string>Joined</string>' "$data/Marrowind/settings.xml" ||
        fail "$how: the settings were not written"
}

run close
run quit
echo "close_during_job_test: both end the program in good order"
