# Helpers for the tests that run the real program on a virtual display. Source it.

# Lays out what a job works on under the folder $1: in/ with a.txt and b.txt, an empty out/, and
# slow/cat, a cat that starts $2 seconds late (put slow/ first on PATH), so that a job lasts
# long enough to show its progress window.
make_job_folders() {
    mkdir -p "$1/in" "$1/out" "$1/slow"
    printf 'a\n' >"$1/in/a.txt"
    printf 'b\n' >"$1/in/b.txt"
    printf '#!/bin/sh\nsleep %s\nexec /bin/cat "$@"\n' "$2" >"$1/slow/cat"
    chmod +x "$1/slow/cat"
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

# The window of the program ($pid) whose title is exactly $1, once it is on screen (waits up
# to 15 s); calls the script's fail when there is none.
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
