#!/usr/bin/env bash
# Installs the build into a fresh staging prefix, as `cmake --install` does for a user:
#
#   stage.sh BUILD_DIR STAGE_DIR
set -euo pipefail
build=$1 stage=$2
rm -rf "$stage"
cmake --install "$build" --prefix "$stage"
