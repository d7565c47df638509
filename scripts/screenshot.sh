#!/usr/bin/env bash
# Screenshots of the real program's windows on a virtual display (Xvfb), each as a first-time
# user sees it:
#
#   scripts/screenshot.sh [window1|about|review] [OUTPUT.png]
#
# window1 (the default) is the main window; about is the About window, opened with "?"; review
# is the review prompt of the store edition's fifth launch, taken from the store build in
# build-store/ (configure it with -DMARROWIND_STORE_EDITION=ON). Outputs default to docs/.
# Run scripts/setup.sh first; the X tools needed are installed here when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-window1}
output=${2:-docs/$which.png}

bash scripts/install-packages.sh xvfb xauth imagemagick x11-utils xdotool

# A settings folder of its own, so the program shows a first launch (or the fifth one).
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data XDG_RUNTIME_DIR=$data
program=build/bin/marrowind
title=Marrowind
case $which in
window1) ;;
about) title="About Marrowind..." ;;
review)
    program=build-store/bin/marrowind
    title="Thanks!"
    mkdir -p "$data/Marrowind"
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<xmldict version="1.1">' \
        '<key>open_counter</key><integer>4</integer>' '</xmldict>' \
        >"$data/Marrowind/settings.xml"
    ;;
*)
    echo "usage: $0 [window1|about|review] [OUTPUT.png]" >&2
    exit 2
    ;;
esac
[ -x "$program" ] || { echo "screenshot: build $program first" >&2; exit 1; }

xvfb-run -a -s '-screen 0 1000x800x24' bash -c '
    program=$1 which=$2 title=$3 output=$4
    "$program" &
    pid=$!
    wait_for() {
        for _ in $(seq 50); do
            xdotool search --name "^$1\$" >/dev/null 2>&1 && return 0
            sleep 0.2
        done
        echo "screenshot: no window named $1" >&2
        return 1
    }
    wait_for Marrowind
    sleep 1
    if [ "$which" = about ]; then
        # The "?" button, in the window below its menu bar.
        main=$(xdotool search --name "^Marrowind\$" | head -n 1)
        menu=$(xwininfo -id "$main" | awk "/Height:/ {print \$2}")
        xdotool mousemove --window "$main" 375 $((menu - 542 + 20)) click 1
    fi
    wait_for "$title"
    sleep 1
    window=$(xdotool search --name "^$title\$" | head -n 1)
    geometry=$(xwininfo -id "$window" | awk "
        /Absolute upper-left X/ {x=\$4} /Absolute upper-left Y/ {y=\$4}
        /Width:/ {w=\$2} /Height:/ {h=\$2} END {print w \"x\" h \"+\" x \"+\" y}")
    import -window root -crop "$geometry" +repage "$output"
    kill "$pid"
' screenshot "$program" "$which" "$title" "$output"
echo "wrote $output"
