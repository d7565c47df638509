#!/usr/bin/env bash
# Sets everything up (see setup.sh), builds, and starts Marrowind.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display here; start Marrowind from a desktop session, or use" >&2
    echo "     build/bin/marrowind-combine (see README.md) without one." >&2
    exit 1
fi
exec build/bin/marrowind
