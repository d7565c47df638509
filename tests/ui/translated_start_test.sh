#!/usr/bin/env bash
# The real program, started as a desktop starts it, speaks the user's language from its first
# window on: on a virtual display (Xvfb), the titles the window system shows for the About
# window and the input folder dialog follow LANG, LC_MESSAGES and LANGUAGE (a list of languages
# in order of preference). In English, in C, and with English before a shipped language in
# LANGUAGE, every title is the English one the sources hold.
#
#   translated_start_test.sh PROGRAM
set -euo pipefail

# xvfb-run -a takes the first free display from the number given: a random one, so that runs
# starting together (another test, another build) do not race for the same display. The server
# keeps running between the program's runs instead of resetting when its last client leaves
# (-noreset), so that the next run does not find it gone for a moment.
if [ -z "${MARROWIND_ON_XVFB:-}" ]; then
    MARROWIND_ON_XVFB=1 exec xvfb-run -a -n $((100 + RANDOM % 900)) \
        -s '-screen 0 1280x1024x24 -noreset' bash "$0" "$@"
fi
program=$1

# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/xvfb_windows.sh"
work=$(mktemp -d)
pid=
trap cleanup EXIT

started_in=
fail() {
    echo "translated_start_test: started in $started_in: $*" >&2
    echo "titles shown: $(titles | paste -sd '|')" >&2
    exit 1
}

# check ABOUT_TITLE DIALOG_TITLE VARIABLE=VALUE...: starts the program with only the given
# locale variables set (and settings and a running-copy folder of its own), opens the About
# window with "?" and closes it with its button, opens the input folder dialog and closes it
# with Escape, each under its expected title; then ends the program as a session end would.
check() {
    local about_title=$1 dialog_title=$2 home main about dialog
    shift 2
    started_in="$*"
    home=$(mktemp -d "$work/home.XXXXXX")
    env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES "$@" \
        XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$home" "$program" &
    pid=$!

    main=$(window_titled Marrowind)
    menu=$(menu_height "$main")
    click "$main" 375 $((menu + 20)) # "?"
    about=$(window_titled "$about_title")
    click "$about" 681 336 # "Okay!"
    gone "$about_title"
    click "$main" 176 $((menu + 61)) # "Select Input Folder"
    dialog=$(window_titled "$dialog_title")
    press_escape "$dialog"
    gone "$dialog_title"

    kill -TERM "$pid"
    wait "$pid" || fail "the program ended with status $?"
    pid=
}

check 'Über Marrowind' 'Eingabeordner wählen' LANG=de_DE.UTF-8
check 'Über Marrowind' 'Eingabeordner wählen' LANG=en_US.UTF-8 LC_MESSAGES=de_AT.UTF-8
check 'À propos de Marrowind' 'Choisir le dossier source' LANG=de_DE.UTF-8 LANGUAGE=fr:de
check 'Marrowind について' '入力フォルダを選択' LANG=ja_JP.UTF-8
check 'About Marrowind...' 'Select Input Folder' LANG=C
check 'About Marrowind...' 'Select Input Folder' LANG=en_US.UTF-8
check 'About Marrowind...' 'Select Input Folder' LANG=de_DE.UTF-8 LANGUAGE=en_US:de
echo "translated_start_test: every title in the language asked for"
