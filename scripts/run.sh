#!/usr/bin/env bash
# Sets everything up (see setup.sh), builds, and runs Marrowind on the sample folder
# samples/sales: its CSV files are combined into one, header row once, each row prefixed
# with its file's name. The result is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
build/bin/marrowind-combine --name Combined --ext .csv --skip-header --add-filename \
    samples/sales "$output"
echo
echo "--- Combined.csv ---"
cat "$output/Combined.csv"
