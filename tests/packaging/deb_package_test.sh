#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes in the build folder: it holds exactly what
# `cmake --install` installs, Depends comes from dpkg-shlibdeps (versioned, every library
# the programs link), Recommends names Qt's own translations, and lintian finds no error.
# Prints the contents, Depends and Recommends.
#
#   deb_package_test.sh BUILD_DIR STAGE_DIR
set -euo pipefail
build=$1 stage=$2
cd "$build"
rm -rf packages
cpack -G DEB -B packages >packages.log 2>&1 || {
    cat packages.log >&2
    exit 1
}
shopt -s nullglob
debs=(packages/marrowind_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

echo "== $deb"
dpkg-deb -c "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

diff <(cd "$stage" && find . -type f -printf 'usr/%P\n' | sort) \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.*[^/]\)$|\1|p' | sort) ||
    fail "the package's files differ from the staged install (< staged, > package)"

for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libpugixml1v5; do
    [[ ", $depends," =~ ", $library (>= "[^\)]+")," ]] ||
        fail "Depends lacks a versioned $library"
done

# Qt's own translations, so that its dialogs speak the language of Marrowind's windows.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
[[ ", $recommends," =~ ", qt6-translations-l10n," ]] || fail "Recommends lacks qt6-translations-l10n"

echo "== lintian"
lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"

((failures == 0)) || exit 1
