#!/usr/bin/env bash
# Installs every Debian package that Marrowind's build, tests and program need (only those
# missing; no questions asked), then configures and builds into build/ (or
# MARROWIND_BUILD_DIR). Extra CMake arguments may be given in MARROWIND_CMAKE_ARGS, for
# example -DMARROWIND_STORE_EDITION=ON for the store edition.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build qt6-base-dev libpugixml-dev libgtest-dev libgmock-dev librsvg2-bin)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || {
            echo "setup: please install as root: ${missing[*]}" >&2
            exit 1
        }
        as_root=(sudo)
    fi
    echo "setup: installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${MARROWIND_BUILD_DIR:-build}
# shellcheck disable=SC2086 # the extra arguments are meant to be split
cmake -S . -B "$build" -G Ninja ${MARROWIND_CMAKE_ARGS:-}
cmake --build "$build" --parallel
