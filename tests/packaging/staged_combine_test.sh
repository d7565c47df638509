#!/usr/bin/env bash
# The installed marrowind-combine finds the lam installed beside it, and no other: not the
# build tree's, not one on the PATH.
#
#   staged_combine_test.sh STAGE_DIR
set -euo pipefail
stage=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The job's shell sees only cat and tail on its PATH: no lam of the host's.
mkdir "$work/path"
for tool in cat tail; do
    ln -s "$(command -v "$tool")" "$work/path/$tool"
done
mkdir "$work/in" "$work/out" "$work/out2"
printf 'h\n1\n' >"$work/in/a.csv"
printf 'h\n2\n' >"$work/in/b.csv"
printf 'a.csv,h\na.csv,1\nb.csv,2\n' >"$work/expected.csv"
combine() {
    PATH="$work/path" "$1" --ext .csv --skip-header --add-filename "$work/in" "$2"
}

# Installed: lam comes from libexec/marrowind beside bin/.
combine "$stage/bin/marrowind-combine" "$work/out"
cmp "$work/expected.csv" "$work/out/OutputFile.csv"

# A copy of the program with no helper folder beside it finds no lam at all: no rows are
# written (whatever it reports), so no build tree's copy was reached behind its back.
mkdir -p "$work/bare/bin"
cp "$stage/bin/marrowind-combine" "$work/bare/bin/"
combine "$work/bare/bin/marrowind-combine" "$work/out2" || true
if grep -q '^a\.csv,' "$work/out2/OutputFile.csv" 2>/dev/null; then
    echo "FAIL: without its own lam the program still found one" >&2
    exit 1
fi
echo "staged marrowind-combine: uses its own lam only"
