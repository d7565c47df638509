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
    MARROWIND_ON_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24' bash "$0" "$@"
fi
program=$1

work=$(mktemp -d)
pid= wm=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    rm -rf "$work" 2>/dev/null || true # a bus the program started may still be writing there
}
trap cleanup EXIT

fail() {
    echo "close_during_job_test: $*" >&2
    exit 1
}

openbox >/dev/null 2>&1 &
wm=$!

mkdir -p "$work/in" "$work/out" "$work/slow"
printf 'a\n' >"$work/in/a.txt"
printf 'b\n' >"$work/in/b.txt"
# A cat that starts late, so that the job is still at its first file.
printf '#!/bin/sh\nsleep 30\nexec /bin/cat "$@"\n' >"$work/slow/cat"
chmod +x "$work/slow/cat"
encoded() { printf '%s' "$1" | base64 -w0; }

# The window whose title is exactly $1, once it is on screen (waits up to 15 s).
window_titled() {
    local window
    for _ in $(seq 75); do
        for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            if [ "$(xprop -id "$window" _NET_WM_NAME 2>/dev/null)" = \
                "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; then
                echo "$window"
                return 0
            fi
        done
        sleep 0.2
    done
    fail "no window titled exactly \"$1\""
}

# One run: start the program on the last session, combine, and end it with $1 while the
# progress window is up.
run() {
    local how=$1 data="$work/data-$1"
    mkdir -p "$data/Marrowind"
    chmod 700 "$data"
    cat >"$data/Marrowind/settings.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<xmldict version="1.1">
<key>sourceFolder</key><file>$(encoded "$work/in")</file>
<key>outputFolder</key><file>$(encoded "$work/out")</file>
<key>targetFilename</key><string>Joined</string>
</xmldict>
EOF
    printf 'kept\n' >"$work/out/Joined.txt"
    PATH="$work/slow:$PATH" XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$data" "$program" &
    pid=$!
    local main menu progress
    main=$(window_titled Marrowind)
    menu=$(($(xwininfo -id "$main" | awk '/Height:/ {print $2}') - 542))
    xdotool mousemove --window "$main" 314 $((menu + 433)) click 1 # "Reload Last Session"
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
