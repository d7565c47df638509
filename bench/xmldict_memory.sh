#!/usr/bin/env bash
# Peak memory of reading a settings document, and of reading it and writing it back, in
# several shapes: the common ones at about 50 MB, and the worst ones the reader's budget
# admits; optionally side by side with a baseline build of another commit. See README.md
# ("XML dictionary memory").
#
#   bench/xmldict_memory.sh [BUILD_DIR [BASELINE_BUILD_DIR]]     (default: build)
#
# Each build needs bin/xmldict_read (and bin/marrowind-xmldict where that cannot write back). Needs GNU time (/usr/bin/time,
# Debian package "time") and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
baseline=${2:-}
for dir in "$build" ${baseline:+"$baseline"}; do
    for program in xmldict_read marrowind-xmldict; do
        [ -x "$dir/bin/$program" ] || { echo "build $dir/bin/$program first" >&2; exit 2; }
    done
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
max_elements = 1 << 22
max_nesting = 1 << 25

def write(name, entry, size=target, count=None):
    with open(f"{work}/{name}.xml", "w", encoding="utf-8") as out:
        out.write(head)
        written, i = len(head), 0
        while (count is None and written < size) or (count is not None and i < count):
            text = entry(i)
            out.write(text)
            written += len(text.encode("utf-8"))
            i += 1
        out.write(tail)

def write_array(name, item, count):
    with open(f"{work}/{name}.xml", "w", encoding="utf-8") as out:
        out.write(head + "<key>a</key><array>" + item * count + "</array>" + tail)

# The fixed cost of a read: a document of one small entry.
write("one-entry", lambda i: "\n\t<key>k</key>\n\t<string>v</string>", count=1)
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

# The worst shapes the budget admits.
# Chains of dicts 509 deep (each a dict in a dict, the last holding true), as many as the
# nesting budget allows (about 1.5 MB), and 1 MiB of them.
chain = "<key>k</key><dict>" * 508 + "<key>k</key><true/>" + "</dict>" * 508
chain_nesting = sum(2 * depth for depth in range(2, 511))
deep = lambda i: f"<key>c{i}</key><dict>{chain}</dict>"
write("deep-1MiB", deep, size=1 << 20)
write("deep-budget", deep, count=(max_nesting - 1) // chain_nesting)
# Tiny values: true, 7 bytes each, as many elements as allowed.
write_array("tiny-values", "<true/>", max_elements - 3)
# Distinct short keys, each with true: 2 elements in about 22 bytes.
write("short-keys", lambda i: f"<key>{i:x}</key><true/>", count=max_elements // 2 - 2)
# Empty dicts, 7 bytes each, as many as the container limit allows (the array counts too).
count = 0
while 65536 + (len(head) + len(tail) + 26 + 7 * (count + 1)) // 16 >= count + 2:
    count += 1
write_array("empty-dicts", "<dict/>", count)
PY

# Peak resident set size in KiB of one run, or "refused".
peak() {
    if /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>/dev/null; then
        cat "$work/rss"
    else
        echo refused
    fi
}

# The peak of a read and a write back as the preferences service does them (xmldict_read FILE
# OUT); a build whose xmldict_read cannot write (exit status 2) is measured through
# marrowind-xmldict --to xmldict instead, which does the same with the text in memory.
peakWritingBack() {
    rm -f "$work/written.xml"
    /usr/bin/time -f %M -o "$work/rss" "$1/bin/xmldict_read" "$2" "$work/written.xml" \
        >/dev/null 2>&1 && status=0 || status=$?
    if [ "$status" = 2 ]; then
        peak "$1/bin/marrowind-xmldict" --to xmldict "$2"
        cp "$work/out" "$work/written.xml"
    elif [ "$status" = 0 ]; then
        cat "$work/rss"
    else
        echo refused
    fi
}

# One row: the document, its size, and for each build the peak of a read and of a read and a
# write back, with the size of what is written.
row() {
    local shape=$1 file="$work/$1.xml" cells=() dir
    for dir in "$build" ${baseline:+"$baseline"}; do
        cells+=("$(peak "$dir/bin/xmldict_read" "$file")")
        cells+=("$(peakWritingBack "$dir" "$file")")
        cells+=("$(stat -c %s "$work/written.xml" 2>/dev/null || echo 0)")
    done
    python3 - "$shape" "$(stat -c %s "$file")" "${cells[@]}" <<'PY'
import sys
shape, size, cells = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def mb(kib):
    if kib == "refused":
        return "refused"
    value = int(kib) * 1024
    ratio = f" ({value / size:.1f}x)" if size > 1e6 else ""
    return f"{value / 1e6:.1f}{ratio}"
row = [shape, f"{size / 1e6:.2f}"]
for i in range(0, len(cells), 3):
    read, both, written = cells[i:i + 3]
    row += [mb(read), mb(both), f"{int(written) / 1e6:.1f}" if both != "refused" else "-"]
print("| " + " | ".join(row) + " |")
PY
}

columns="max RSS, read (MB) | max RSS, read and write (MB) | written (MB)"
if [ -z "$baseline" ]; then
    printf '| document | size (MB) | %s |\n|---|---|---|---|---|\n' "$columns"
else
    printf '| document | size (MB) | %s | baseline: %s |\n' "$columns" "$columns"
    printf '|---|---|---|---|---|---|---|---|\n'
fi
for shape in one-entry flat nested large-strings deep-1MiB deep-budget tiny-values short-keys \
    empty-dicts; do
    row "$shape"
done
