#!/usr/bin/env bash
# Sets everything up (see setup.sh), builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# --timeout: the limit for any test that sets none of its own, so a hang fails the run.
ctest --test-dir "${MARROWIND_BUILD_DIR:-build}" --output-on-failure --timeout 300
