#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes in the build folder: it holds exactly what
# `cmake --install` installs, Depends comes from dpkg-shlibdeps (versioned, every library
# the programs link) and names ksh, Recommends names Qt's own translations, lintian finds no
# error and no program built without hardening, and the helper tools are static PIEs. Prints the
# contents, Depends, Recommends and lintian's hints.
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
# The shell that runs the job's commands with cat built in.
[[ ", $depends," =~ ", ksh," ]] || fail "Depends lacks ksh"

# Qt's own translations, so that its dialogs speak the language of Marrowind's windows.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
[[ ", $recommends," =~ ", qt6-translations-l10n," ]] || fail "Recommends lacks qt6-translations-l10n"

# One form of the maker's address: the package's home page is the copyright file's source.
homepage=$(dpkg-deb -f "$deb" Homepage)
echo "Homepage: $homepage"
source=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/marrowind/copyright |
    sed -n 's/^Source: //p')
[[ -n $homepage && $homepage == "$source" ]] ||
    fail "the home page ($homepage) is not the copyright file's source ($source)"

echo "== lintian"
lintian --fail-on error --display-info "$deb" >lintian.log 2>&1 || fail "lintian reports errors"
cat lintian.log
# The programs are built hardened (PIE, stack protector, fortified calls, full RELRO).
! grep -q 'hardening-' lintian.log || fail "lintian finds a program built without hardening"

# The helper tools are static PIEs: no libraries, yet loaded at a random address.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for tool in lam marrowind-append; do
    file "$unpacked/usr/libexec/marrowind/$tool" | grep -q 'static-pie linked' ||
        fail "$tool is not a static PIE: $(file -b "$unpacked/usr/libexec/marrowind/$tool")"
done

((failures == 0)) || exit 1
