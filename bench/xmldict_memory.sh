#!/usr/bin/env bash
# Peak memory of reading a settings document of about 50 MB, in three shapes, against the
# reader's fixed cost (a document of one entry), optionally side by side with a baseline build
# of another commit. See README.md ("XML dictionary memory").
#
#   bench/xmldict_memory.sh [BUILD_DIR [BASELINE_BUILD_DIR]]     (default: build)
#
# Each build needs bin/xmldict_read. Needs GNU time (/usr/bin/time, Debian package "time") and
# python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
baseline=${2:-}
for dir in "$build" ${baseline:+"$baseline"}; do
    [ -x "$dir/bin/xmldict_read" ] || { echo "build $dir/bin/xmldict_read first" >&2; exit 2; }
done
{ [ -x /usr/bin/time ] && command -v python3 >/dev/null; } ||
    bash scripts/install-packages.sh time python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
target = 50 * 1000 * 1000
head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE xmldict PUBLIC "-//Orrendel//DTD XMLDICT 1.1//EN" '
        '"http://www.orrendel.example/DTDs/XMLDictionary-1.1.dtd">\n'
        '<xmldict version="1.1">')
tail = '\n</xmldict>\n'

def write(name, entry):
    with open(f"{work}/{name}.xml", "w", encoding="utf-8") as out:
        out.write(head)
        size, i = len(head), 0
        while size < target:
            text = entry(i)
            out.write(text)
            size += len(text.encode("utf-8"))
            i += 1
        out.write(tail)

# The fixed cost of a read: a document of one small entry.
with open(f"{work}/one-entry.xml", "w", encoding="utf-8") as out:
    out.write(head + "\n\t<key>k</key>\n\t<string>v</string>" + tail)
# Small values, as a settings file holds them: strings, integers and reals in turn.
write("flat", lambda i: (f"\n\t<key>key{i}</key>\n\t" +
      (f"<string>value {i} &amp; more</string>", f"<integer>{i}</integer>",
       f"<real>{i / 7.0:.15g}</real>")[i % 3]))
# A small dictionary or array per entry.
write("nested", lambda i: (f"\n\t<key>d{i}</key>\n\t<dict>\n\t\t<key>n</key>\n\t\t<integer>{i}"
      f"</integer>\n\t\t<key>s</key>\n\t\t<string>caf\u00e9</string>\n\t</dict>"
      if i % 2 == 0 else
      f"\n\t<key>a{i}</key>\n\t<array>\n\t\t<true/>\n\t\t<real>.5</real>\n\t</array>"))
# Few large values: 1 MB strings.
write("large-strings", lambda i: f"\n\t<key>s{i}</key>\n\t<string>{'x' * 1000000}</string>")
PY

# Peak resident set size in KiB of one read; the document must be read, or the figure would
# say nothing.
# (GNU time passes the program's exit status on.)
peak() {
    /usr/bin/time -f %M -o "$work/rss" "$1/bin/xmldict_read" "$2" >/dev/null ||
        { echo "$2 was not read by $1" >&2; exit 1; }
    cat "$work/rss"
}

if [ -z "$baseline" ]; then
    printf '| document | size (MB) | max RSS (MB) | max RSS / size |\n|---|---|---|---|\n'
else
    printf '| document | size (MB) | max RSS (MB) | / size | baseline max RSS (MB) | / size | max RSS / baseline |\n'
    printf '|---|---|---|---|---|---|---|\n'
fi
for shape in one-entry flat nested large-strings; do
    file="$work/$shape.xml"
    size=$(stat -c %s "$file")
    rss=$(peak "$build" "$file")
    base=0
    [ -z "$baseline" ] || base=$(peak "$baseline" "$file")
    python3 - "$shape" "$size" "$rss" "$base" <<'PY'
import sys
shape, size, rss, base = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) * 1024, int(sys.argv[4]) * 1024
per = (lambda r: f"{r / size:.2f}") if size > 1e6 else (lambda r: "-")
row = [shape, f"{size / 1e6:.1f}", f"{rss / 1e6:.1f}", per(rss)]
if base:
    row += [f"{base / 1e6:.1f}", per(base), f"{rss / base:.2f}"]
print("| " + " | ".join(row) + " |")
PY
done
