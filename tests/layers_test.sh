#!/bin/bash
# Checks the source folders' includes against the layer rules of docs/architecture.md: every
# `#include "folder/…"` in a folder must name that folder itself or one the document's include
# graph lets it use, and the logic folders include no Qt Widgets.
#   layers_test.sh ROOT           check the tree at ROOT (its docs/architecture.md holds the graph)
#   layers_test.sh --self-test    show that a wrong include in a small tree is refused
set -u

check_tree() {
    local root=$1 doc="$1/docs/architecture.md"
    [[ -r $doc ]] || { echo "no $doc"; return 2; }

    # The graph block: lines "folder -> a, b" between the fence after "include graph is:".
    declare -A allowed=()
    local line folder uses
    while IFS= read -r line; do
        folder=${line%%->*}
        folder=${folder// /}
        uses=${line#*->}
        allowed[$folder]=" ${uses//,/ } "
    done < <(awk '/include graph is:/ { seen = 1 } seen && /^```/ { if (++fences == 2) exit }
                  fences == 1 && /->/' "$doc")
    allowed[platform]=${allowed[platform]:-" "} # the bottom layer uses nothing of ours
    if (( ${#allowed[@]} < 2 )); then
        echo "$doc: no include graph found"
        return 2
    fi

    local failures=0 file target
    for folder in "${!allowed[@]}"; do
        [[ -d $root/$folder ]] || { echo "$folder/: in the graph but not in the tree"; failures=1; continue; }
        while IFS=: read -r file target; do
            target=${target#*\"}
            target=${target%%/*}
            [[ $target == "$folder" || ${allowed[$folder]} == *" $target "* ]] && continue
            echo "${file#"$root"/}: includes $target/, which $folder/ may not use"
            failures=1
        done < <(grep -rHo --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$root/$folder")
    done

    # Logic folders build and are tested without a display.
    local logic
    for logic in platform prefs combine identity; do
        [[ -d $root/$logic ]] || continue
        while IFS= read -r file; do
            echo "${file#"$root"/}: includes Qt Widgets, which $logic/ must not"
            failures=1
        done < <(grep -rlE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtWidgets/|Q(Widget|Dialog|Application|MessageBox|Label|PushButton)\b)' "$root/$logic")
    done

    # Every source folder of ours is in the graph.
    local dir
    for dir in "$root"/*/; do
        dir=$(basename "$dir")
        [[ -f $root/$dir/CMakeLists.txt ]] || continue
        case $dir in tests | tools | bench | packaging | resources | translations | docs | scripts | samples | build*) continue ;; esac
        [[ -v allowed[$dir] ]] || { echo "$dir/: a source folder missing from the include graph"; failures=1; }
    done
    return $failures
}

self_test() {
    local tree
    tree=$(mktemp -d) || exit 2
    trap "rm -rf '$tree'" EXIT
    mkdir -p "$tree/docs" "$tree/platform" "$tree/combine"
    touch "$tree/platform/CMakeLists.txt" "$tree/combine/CMakeLists.txt"
    printf 'The folder include graph is:\n\n```\ncombine  -> platform\n```\n' >"$tree/docs/architecture.md"
    printf '#include "platform/a.h"\n' >"$tree/combine/b.cpp"
    printf '#include "platform/a.h"\n' >"$tree/platform/a.cpp"
    check_tree "$tree" || { echo "self-test: a tree that keeps the rules was refused"; return 1; }

    local -a wrong=(
        'platform/a.cpp|#include "combine/b.h"'
        'platform/c.h|  #  include "combine/b.h"'
        'combine/d.cpp|#include <QWidget>'
        'combine/e.cpp|#include <QtWidgets/QLabel>'
    )
    local row path text out
    for row in "${wrong[@]}"; do
        path=${row%%|*} text=${row#*|}
        cp -a "$tree/$path" "$tree/$path.keep" 2>/dev/null
        printf '%s\n' "$text" >>"$tree/$path"
        if out=$(check_tree "$tree"); then
            echo "self-test: accepted $path with: $text"
            return 1
        fi
        echo "refused as it should: $out"
        if [[ -e $tree/$path.keep ]]; then mv "$tree/$path.keep" "$tree/$path"; else rm "$tree/$path"; fi
    done
    mkdir "$tree/extra" && touch "$tree/extra/CMakeLists.txt"
    if check_tree "$tree" >/dev/null; then
        echo "self-test: accepted a folder missing from the graph"
        return 1
    fi
    echo "self-test passed"
}

if [[ ${1-} == --self-test ]]; then
    self_test
else
    check_tree "${1:?usage: layers_test.sh ROOT | --self-test}" && echo "every include keeps the layer rules"
fi
