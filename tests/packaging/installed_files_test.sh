#!/usr/bin/env bash
# What `cmake --install` puts into a prefix: exactly the expected files, icons of the sizes
# their folders name, manual pages that man renders without a warning, and a menu entry and
# metainfo that name what is installed.
#
#   installed_files_test.sh STAGE_DIR APP_ID LANGUAGE...
set -euo pipefail
stage=$1 id=$2
shift 2
languages=("$@") # of the translations shipped
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

icon_sizes=(16 32 48 64 128 256)
expected=(
    bin/marrowind
    bin/marrowind-combine
    bin/marrowind-xmldict
    libexec/marrowind/lam
    libexec/marrowind/marrowind-append
    "share/marrowind/marrowind about window icon.png"
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    share/man/man1/marrowind.1.gz
    share/man/man1/marrowind-combine.1.gz
    share/man/man1/marrowind-xmldict.1.gz
    share/doc/marrowind/LICENSE
    share/doc/marrowind/copyright
    share/doc/marrowind/changelog.gz
    share/lintian/overrides/marrowind
)
for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for language in "${languages[@]}"; do
    expected+=("share/marrowind/translations/marrowind_$language.qm")
done

# Exactly these files, nothing missing and nothing stray.
diff <(printf '%s\n' "${expected[@]}" | sort) \
    <(cd "$stage" && find . -type f -printf '%P\n' | sort) ||
    fail "installed files differ from the expected list (< expected, > installed)"

for program in bin/marrowind bin/marrowind-combine bin/marrowind-xmldict libexec/marrowind/lam \
    libexec/marrowind/marrowind-append; do
    [ -x "$stage/$program" ] || fail "$program is not executable"
done

png_size() { file -b "$1" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
for size in "${icon_sizes[@]}"; do
    icon="$stage/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(png_size "$icon")" = "${size}x${size}" ] ||
        fail "the ${size} px icon is $(file -b "$icon")"
done
[ "$(png_size "$stage/share/marrowind/marrowind about window icon.png")" = 160x160 ] ||
    fail "the About picture is not a 160 x 160 PNG"

# The translations are compiled ones that Qt loads (lrelease's files begin with this magic).
for qm in "$stage"/share/marrowind/translations/*.qm; do
    [ "$(head -c 16 "$qm" | od -An -tx1 | tr -d ' \n')" = 3cb86418caef9c95cd211cbf60a1bddd ] ||
        fail "$qm is not a compiled Qt translation"
done

for page in "$stage"/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
        fail "man cannot render $page"
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
done

# The menu entry starts an installed program and shows an installed icon; the metainfo
# launches that entry.
entry="$stage/share/applications/$id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$stage/bin/${exec_line%% *}" ] || fail "the menu entry runs '$exec_line', not installed"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "the menu entry shows another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$stage/share/metainfo/$id.metainfo.xml" || fail "the metainfo launches another entry"

((failures == 0)) || exit 1
echo "installed files: all as expected"
