#!/usr/bin/env bash
# The titles the window system shows (_NET_WM_NAME), read from the real program's windows on a
# virtual display (Xvfb): the main window, the About window, the job's progress window, both
# folder dialogs, the Options menu's two windows (opened from the keyboard, closed with Escape)
# and, in the store edition (on its fifth launch), the review prompt. Qt adds
# the application's display name to a title when one is set, so windowTitle() alone would not
# show what the user sees.
#
#   window_titles_test.sh PROGRAM direct|store
set -euo pipefail

# xvfb-run -a takes the first free display from the number given: a random one, so that runs
# starting together (another test, another build) do not race for the same display.
if [ -z "${MARROWIND_ON_XVFB:-}" ]; then
    MARROWIND_ON_XVFB=1 exec xvfb-run -a -n $((100 + RANDOM % 900)) \
        -s '-screen 0 1280x1024x24' bash "$0" "$@"
fi
program=$1 edition=$2
# The titles checked are the ones the sources hold, in English, whatever language the session
# that runs the test speaks.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/xvfb_windows.sh"
work=$(mktemp -d)
pid=
trap cleanup EXIT

fail() {
    echo "window_titles_test: $*" >&2
    echo "titles shown: $(titles | paste -sd '|')" >&2
    exit 1
}

# The program's last session, so that "Reload Last Session" sets both folders, this start the
# store edition's fifth, and a job long enough to show its progress window.
make_job_folders "$work" 3
write_last_session "$work/data" "$work"

PATH="$work/slow:$PATH" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" "$program" &
pid=$!

main=$(window_titled Marrowind)
menu=$(menu_height "$main")

if [ "$edition" = store ]; then
    review=$(window_titled 'Thanks!')
    click "$review" 600 346 # "Okay!"
    gone 'Thanks!'
fi

click "$main" 375 $((menu + 20)) # "?"
about=$(window_titled 'About Marrowind...')
click "$about" 681 336 # "Okay!"
gone 'About Marrowind...'

click "$main" 314 $((menu + 433)) # "Reload Last Session"
skip_header_rows "$main" "$menu"
click "$main" 175 $((menu + 286)) # "Combine Files"
progress=$(window_titled 'Combining Files')
press_escape "$progress" # Cancel
gone 'Combining Files'

xdotool windowfocus --sync "$main" key alt+o c # Options, "File Column Name…"
dialog=$(window_titled 'File Column Name')
press_escape "$dialog"
gone 'File Column Name'

xdotool windowfocus --sync "$main" key ctrl+l # "Preview Files…"
dialog=$(window_titled 'Preview Files')
press_escape "$dialog"
gone 'Preview Files'

click "$main" 176 $((menu + 61)) # "Select Input Folder"
dialog=$(window_titled 'Select Input Folder')
press_escape "$dialog"
gone 'Select Input Folder'

click "$main" 175 $((menu + 133)) # "Select Output Folder"
dialog=$(window_titled 'Select Output Folder')
press_escape "$dialog"
gone 'Select Output Folder'

# The main window's title never changed.
[ "$(xprop -id "$main" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Marrowind"' ] ||
    fail "the main window's title changed"
echo "window_titles_test: every title exact"
