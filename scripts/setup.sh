#!/usr/bin/env bash
# Installs every Debian package that Marrowind's build, tests and program need (only those
# missing; no questions asked), then configures and builds into build/ (or
# MARROWIND_BUILD_DIR). Extra CMake arguments may be given in MARROWIND_CMAKE_ARGS, for
# example -DMARROWIND_STORE_EDITION=ON for the store edition.
set -euo pipefail
cd "$(dirname "$0")/.."

# The first line holds Qt with its private headers (the window tests send window-system events
# through them) and Qt SVG (the About picture's artwork). The second line is Qt's translation
# tools (lupdate, lrelease and their CMake package) and Qt's own translations, which the
# program loads with its own. The fourth line is for the tests of the installation and the
# Debian package: validators for the menu entry and the metainfo, man for the manual pages, and
# what cpack and lintian need. The fifth and sixth are for the tests on a virtual display: the
# window titles, closing the program through a window manager, and what screen readers are told
# over the accessibility bus; the seventh for the settings reader's comparisons with Python's
# plistlib and libxml2's xmllint. The last is the shell that runs the job's commands with cat
# built in (the tests run them in it and in /bin/sh).
bash scripts/install-packages.sh g++ cmake ninja-build qt6-base-dev qt6-base-private-dev \
    qt6-svg-dev libpugixml-dev \
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n \
    libgtest-dev libgmock-dev librsvg2-bin fonts-dejavu-core \
    desktop-file-utils appstream man-db dpkg-dev file lintian \
    xvfb xauth x11-utils xdotool openbox wmctrl \
    dbus at-spi2-core python3-pyatspi \
    python3 libxml2-utils \
    ksh

build=${MARROWIND_BUILD_DIR:-build}
# shellcheck disable=SC2086 # the extra arguments are meant to be split
cmake -S . -B "$build" -G Ninja ${MARROWIND_CMAKE_ARGS:-}
cmake --build "$build" --parallel
