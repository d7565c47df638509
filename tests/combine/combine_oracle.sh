#!/bin/sh
# What a combine job should write, worked out with the shell's own tools (sed, awk, od), apart
# from the program and its helper tools, for the tests to compare with byte for byte.
#
#   combine_oracle.sh [-s] [-a SEPARATOR] [-H NAME] [-c] [-n] [-b] FILE...
#
# Writes to standard output what the job appends for the FILEs, in the order given, and to
# standard error the name of each file the header check leaves out, one a line.
#   -s       skip the first line of every file but the first
#   -a SEP   put the file's name and SEP in front of every line (a CSV field when SEP is ",")
#   -H NAME  with -a: NAME instead of the name in front of each header row that is kept
#   -c       leave out a file whose first line differs from that of the first file with bytes,
#            ignoring a byte-order mark at its start and a CR at its end; an empty file passes
#   -n       end each file's part with a line end when it has bytes and does not end with one
#   -b       leave out a UTF-8 byte-order mark at the start of each file
set -eu
export LC_ALL=C

skip=0 separator= named=0 header= check=0 newline=0 bom=0
while getopts sa:H:cnb option; do
    case $option in
    s) skip=1 ;;
    a) named=1 separator=$OPTARG ;;
    H) header=$OPTARG ;;
    c) check=1 ;;
    n) newline=1 ;;
    b) bom=1 ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))

mark=$(printf '\357\273\277')
cr=$(printf '\r')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The text as a field of the output: quoted for CSV when it must be.
field() {
    case "$separator|$1" in
    ,\|*[,\"]* | ,\|*"$cr"* | ,\|*'
'*) printf '"%s"' "$(printf '%s' "$1" | sed 's/"/""/g')" ;;
    *) printf '%s' "$1" ;;
    esac
}

# The first line of a file as the header check sees it.
first_line() {
    head -n 1 "$1" | sed "1s/^$mark//; s/$cr\$//"
}

# Whether the file's last byte is a line end.
ends_with_line_end() {
    [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' \n')" = 0a ]
}

index=0 reference=
for file; do
    index=$((index + 1))
    name=$(basename "$file")
    if [ "$check" = 1 ] && [ -n "$reference" ] && [ -s "$file" ] &&
        [ "$(first_line "$file")" != "$(first_line "$reference")" ]; then
        printf '%s\n' "$name" >&2
        continue
    fi
    [ -z "$reference" ] && [ -s "$file" ] && reference=$file
    # Without its mark.
    if [ "$bom" = 1 ] && [ "$(head -c 3 "$file")" = "$mark" ]; then
        tail -c +4 "$file" >"$work/body"
    else
        cat "$file" >"$work/body"
    fi
    # Without its first line.
    if [ "$skip" = 1 ] && [ "$index" -gt 1 ]; then
        sed '1d' "$work/body" >"$work/kept"
    else
        cat "$work/body" >"$work/kept"
    fi
    # Each line after its name (every line ended), the header row kept after NAME.
    if [ "$named" = 1 ]; then
        P="$(field "$name")$separator" H="$(field "${header:-$name}")$separator" \
            awk -v keeps_header="$([ "$skip" = 1 ] && [ "$index" -gt 1 ] && echo 0 || echo 1)" \
            '{ print (NR == 1 && keeps_header == 1 ? ENVIRON["H"] : ENVIRON["P"]) $0 }' \
            "$work/kept" >"$work/part"
    else
        cat "$work/kept" >"$work/part"
    fi
    cat "$work/part"
    if [ "$newline" = 1 ] && [ -s "$work/part" ] && ! ends_with_line_end "$work/part"; then
        printf '\n'
    fi
done
