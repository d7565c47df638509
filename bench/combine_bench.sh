#!/usr/bin/env bash
# Times marrowind-combine against the plain shell doing the same work.
#
#   bench/combine_bench.sh [BUILD_DIR]      (BUILD_DIR defaults to build/ in the repo root)
#   BENCH_QUICK=1 bench/combine_bench.sh    (smoke run: 200 small files, 10 x 5 MB)
#   BENCH_BASELINE=OTHER_BUILD_DIR bench/combine_bench.sh
#                                           (also: this build against another build of
#                                            marrowind-combine, on small files, with standard
#                                            error in a file and on a terminal)
#   BENCH_OPTIONS=0 bench/combine_bench.sh  (leaves out the options beyond the two check boxes)
#
# See bench/README.md for what each figure means. Nothing here fails on a slow figure: the
# script only reports times and ratios.
set -euo pipefail
export LC_ALL=C

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$repo_root/build}
[[ $build_dir == /* ]] || build_dir=$PWD/$build_dir
combine=$build_dir/bin/marrowind-combine
tools_dir=$build_dir/libexec/marrowind
baseline=${BENCH_BASELINE:-}
[[ -z $baseline || $baseline == /* ]] || baseline=$PWD/$baseline
for exe in "$combine" "$tools_dir/lam" ${baseline:+"$baseline/bin/marrowind-combine"}; do
    [[ -x $exe ]] || { echo "missing $exe: build the project first" >&2; exit 1; }
done

if [[ ${BENCH_QUICK:-0} == 1 ]]; then
    small_count=200 big_mb=5 runs_small=3 runs_big=3
else
    small_count=2000 big_mb=100 runs_small=7 runs_big=15
fi

# hyperfine, GNU time and python3, installed when missing.
command -v hyperfine >/dev/null && [[ -x /usr/bin/time ]] && command -v python3 >/dev/null ||
    bash "$repo_root/scripts/install-packages.sh" hyperfine time python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
mkdir -p "$work/out" "$work/json"
# The baselines find the same lam the job uses.
export PATH=$tools_dir:$PATH

# Wraps a word in single quotes for sh.
quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

# make_small DIR COUNT: COUNT small CSV files of 10 lines (a header and 9 rows).
make_small() {
    local dir=$1 count=$2 i row
    mkdir -p "$dir"
    for ((i = 1; i <= count; i++)); do
        {
            echo "id,station,reading,note"
            for row in 1 2 3 4 5 6 7 8 9; do
                echo "$i-$row,station $((i % 37)),$((i * row % 1000)).$row,ok"
            done
        } >"$dir/$(printf 'f%04d.csv' "$i")"
    done
}

# make_big DIR MB: ten text files of about MB megabytes each, made of whole lines.
make_big() {
    local dir=$1 mb=$2 i line
    mkdir -p "$dir"
    for ((i = 1; i <= 10; i++)); do
        line="$i,the quick brown fox jumps over the lazy dog,0123456789,$((i * 7919))"
        # yes ends on SIGPIPE once head has enough lines.
        { yes "$line" || :; } | head -n $((mb * 1024 * 1024 / (${#line} + 1))) >"$dir/$(printf 'b%02d.txt' "$i")"
    done
}

# write_scripts DIR EXT MODE OUT_FILE NAME: writes NAME.floor.sh, the command lines the job
# runs for MODE (none, skip, add, both), one per file, and NAME.naive.sh, the same lines each
# in a fresh `sh -c`.
write_scripts() {
    local dir=$1 ext=$2 mode=$3 out=$4 name=$5 sep=$'\t' first=1 f line
    [[ $ext == .csv ]] && sep=,
    : >"$work/$name.floor.sh"
    : >"$work/$name.naive.sh"
    for f in "$dir"/*; do
        local skip=0
        [[ $mode == skip || $mode == both ]] && ((!first)) && skip=1
        if [[ $mode == add || $mode == both ]]; then
            line="lam -s $(quote "$(basename "$f")$sep") $(quote "$f")"
            ((skip)) && line+=" | tail -n +2"
        elif ((skip)); then
            line="tail -n +2 $(quote "$f")"
        else
            line="cat $(quote "$f")"
        fi
        line+=" >> $(quote "$out")"
        echo "$line" >>"$work/$name.floor.sh"
        echo "sh -c $(quote "$line")" >>"$work/$name.naive.sh"
        first=0
    done
}

# on_terminal CMD: CMD with its standard output and error on a terminal (script's), as when
# it is started by hand.
on_terminal() { echo "script -qec $(quote "$1") /dev/null"; }

# same_output OUT_FILE CMD1 CMD2: runs both commands from an empty output file and tells
# whether they wrote the same bytes, so every comparison below is like for like.
same_output() {
    local out=$1
    rm -f "$out"; sh -c "$2" >/dev/null; mv "$out" "$work/expected"
    rm -f "$out"; sh -c "$3" >/dev/null
    if cmp -s "$out" "$work/expected"; then echo "  outputs match"; else echo "  WARNING: outputs differ"; fi
    rm -f "$out" "$work/expected"
}

# bench NAME OUT_FILE ROUNDS LABEL CMD LABEL CMD ...: one warm-up run of each command, then
# ROUNDS rounds in which every command runs once, in an order that rotates from round to
# round, each timed by hyperfine with the output file removed first (and then made anew with
# the line "old" when old_output is 1). Interleaving makes the drifts of a shared machine fall
# on all commands alike.
old_output=0
bench() {
    local name=$1 out=$2 rounds=$3
    shift 3
    local labels=() commands=() round i j n prepare
    while (($#)); do labels+=("$1"); commands+=("$2"); shift 2; done
    n=${#commands[@]}
    prepare="rm -f $(quote "$out")"
    ((old_output)) && prepare+="; echo old > $(quote "$out")"
    for ((i = 0; i < n; i++)); do
        sh -c "$prepare"; sh -c "${commands[i]}" >/dev/null
    done
    for ((round = 0; round < rounds; round++)); do
        for ((j = 0; j < n; j++)); do
            i=$(((j + round) % n))
            hyperfine --style none --runs 1 --prepare "$prepare" \
                --export-json "$work/json/$name.$i.$round.json" "${commands[i]}" >/dev/null
        done
    done
    printf '%s\n' "${labels[@]}" >"$work/json/$name.labels"
    echo "  done: $rounds rounds of ${labels[*]}"
}

echo "== generating files in $work"
make_small "$work/small$small_count" "$small_count"
[[ $small_count == 200 ]] || make_small "$work/small200" 200
[[ $small_count == 2000 ]] || make_small "$work/small2000" 2000
make_big "$work/big" "$big_mb"
make_big "$work/big1" 1

small=$work/small$small_count
csv_out=$work/out/OutputFile.csv
txt_out=$work/out/OutputFile.txt

declare -A options=([none]="" [skip]="--skip-header" [add]="--add-filename"
                    [both]="--skip-header --add-filename")
for mode in none skip add both; do
    echo "== $small_count small files, mode: $mode"
    write_scripts "$small" .csv "$mode" "$csv_out" "small-$mode"
    job="$(quote "$combine") --ext .csv ${options[$mode]} $(quote "$small") $(quote "$work/out")"
    same_output "$csv_out" "$job" "sh $(quote "$work/small-$mode.floor.sh")"
    bench "small-$mode" "$csv_out" "$runs_small" \
        marrowind-combine "$job" \
        "sh script" "sh $(quote "$work/small-$mode.floor.sh")" \
        "sh -c per file" "sh $(quote "$work/small-$mode.naive.sh")"
done

echo "== 10 x $big_mb MB files, no options"
big_files=$(for f in "$work"/big/*; do printf '%s ' "$(quote "$f")"; done)
job="$(quote "$combine") $(quote "$work/big") $(quote "$work/out")"
write_scripts "$work/big" .txt none "$txt_out" big-none
same_output "$txt_out" "$job" "cat $big_files>> $(quote "$txt_out")"
bench big-none "$txt_out" "$runs_big" \
    marrowind-combine "$job" \
    "one cat" "cat $big_files>> $(quote "$txt_out")" \
    "sh script" "sh $(quote "$work/big-none.floor.sh")"

echo "== 10 x $big_mb MB files, --add-filename"
write_scripts "$work/big" .txt add "$txt_out" big-add
job="$(quote "$combine") --add-filename $(quote "$work/big") $(quote "$work/out")"
same_output "$txt_out" "$job" "sh $(quote "$work/big-add.floor.sh")"
bench big-add "$txt_out" "$runs_big" \
    marrowind-combine "$job" \
    "sh script" "sh $(quote "$work/big-add.floor.sh")"

if [[ -n $baseline ]]; then
    echo "== $small_count small files, this build against $baseline"
    job="$(quote "$combine") --ext .csv $(quote "$small") $(quote "$work/out")"
    base="$(quote "$baseline/bin/marrowind-combine") --ext .csv $(quote "$small") $(quote "$work/out")"
    same_output "$csv_out" "$job" "$base"
    bench small-baseline "$csv_out" "$runs_small" \
        "this build" "$job" \
        "baseline build" "$base" \
        "this build, on a terminal" "$(on_terminal "$job")" \
        "baseline build, on a terminal" "$(on_terminal "$base")"
    # The job's own processor time, its shell and tools not counted: what the job itself adds,
    # free of the wake-up noise in the wall times. On 200 and 2000 files, which tells the cost
    # at start from the cost a file. Needs perf (linux-perf).
    job_cpu() { # PROGRAM FOLDER: milliseconds, median of 7 runs
        local i times=()
        for ((i = 0; i < 7; i++)); do
            rm -f "$csv_out"
            perf stat -i -x, -e task-clock -o "$work/perf" "$1" --ext .csv "$2" "$work/out" \
                >/dev/null 2>&1 || return 0
            times+=("$(awk -F, '/task-clock/ {print $1}' "$work/perf")")
        done
        printf '%s\n' "${times[@]}" | sort -n | sed -n 4p
    }
    if perf stat -i -e task-clock true >/dev/null 2>&1; then
        for build in "this build" "baseline build"; do
            program=$combine
            [[ $build == "this build" ]] || program=$baseline/bin/marrowind-combine
            printf '%s\t%s\t%s\n' "$build" "$(job_cpu "$program" "$work/small200")" \
                "$(job_cpu "$program" "$work/small2000")"
        done >"$work/job-cpu.tsv"
    fi
fi

# The options beyond the original two, on the same small files: each against the sh script of
# the very lines it runs (marrowind-append's, or cat's for --replace) and against the sh script
# of the cat lines that the job runs without them (BENCH_OPTIONS=0 leaves this out). The
# replacing job finds an output to set aside each time.
# write_option_script DIR MODE OUT_FILE NAME: NAME.floor.sh, the lines the job runs for MODE.
write_option_script() {
    local dir=$1 mode=$2 out=$3 name=$4 first= f line
    : >"$work/$name.floor.sh"
    for f in "$dir"/*; do
        case $mode in
        check) line="marrowind-append${first:+ --same-first-line-as $(quote "$first") --skip-first-line}" ;;
        newline) line="marrowind-append --end-last-line" ;;
        bom) line="marrowind-append --strip-bom" ;;
        column)
            line="marrowind-append${first:+ --skip-first-line} --prefix $(quote "$(basename "$f"),")"
            [[ -n $first ]] || line+=" --first-prefix 'file,'"
            ;;
        replace) line="cat" ;;
        esac
        echo "$line $(quote "$f") >> $(quote "$out")" >>"$work/$name.floor.sh"
        first=${first:-$f}
    done
}
if [[ ${BENCH_OPTIONS:-1} == 1 ]]; then
    declare -A option_flags=([check]="--skip-header --check-headers" [newline]="--ensure-newline"
        [bom]="--strip-bom" [column]="--skip-header --add-filename --filename-header file"
        [replace]="--replace")
    for mode in check newline bom column replace; do
        echo "== $small_count small files, option: $mode"
        write_option_script "$small" "$mode" "$csv_out" "option-$mode"
        job="$(quote "$combine") --ext .csv ${option_flags[$mode]} $(quote "$small") $(quote "$work/out")"
        same_output "$csv_out" "$job" "sh $(quote "$work/option-$mode.floor.sh")"
        [[ $mode == replace ]] && old_output=1
        bench "option-$mode" "$csv_out" "$runs_small" \
            marrowind-combine "$job" \
            "sh script" "sh $(quote "$work/option-$mode.floor.sh")" \
            "sh script, cat" "sh $(quote "$work/small-none.floor.sh")"
        old_output=0
    done
fi

# max_rss DIR EXT: marrowind-combine's maximum resident set size in KiB for one run.
max_rss() {
    rm -f "$work/out/OutputFile$2"
    /usr/bin/time -f %M -o "$work/rss" "$combine" --ext "$2" "$1" "$work/out" >/dev/null
    rm -f "$work/out/OutputFile$2"
    cat "$work/rss"
}
echo "== memory"
{
    echo "200 small files	$(max_rss "$work/small200" .csv)"
    echo "2000 small files	$(max_rss "$work/small2000" .csv)"
    echo "10 x 1 MB	$(max_rss "$work/big1" .txt)"
    echo "10 x $big_mb MB	$(max_rss "$work/big" .txt)"
} >"$work/memory.tsv"

echo
echo "== summary (median seconds over the rounds, fastest in brackets; ratios of the medians)"
python3 - "$work/json" "$work/memory.tsv" "$small_count" "$big_mb" "$baseline" \
    "$work/job-cpu.tsv" <<'EOF'
import json, sys
folder, memory, small_count, big_mb, baseline, job_cpu = sys.argv[1:]

import glob, os, statistics

def means(name):
    """label -> (median, min) of the rounds' times, in seconds."""
    with open(f"{folder}/{name}.labels") as f:
        labels = f.read().split("\n")[:-1]
    result = {}
    for i, label in enumerate(labels):
        times = []
        for path in glob.glob(f"{folder}/{name}.{i}.*.json"):
            with open(path) as f:
                times += json.load(f)["results"][0]["times"]
        result[label] = (statistics.median(times), min(times))
    return result

def fmt(m):
    return f"{m[0]:.3f} (min {m[1]:.3f})"

print(f"\n{small_count} small CSV files (target: marrowind-combine / sh script <= 1.25)\n")
print("| mode | marrowind-combine (s) | sh script (s) | sh -c per file (s) "
      "| marrowind-combine / sh script | sh -c per file / sh script |")
print("|---|---|---|---|---|---|")
labels = {"none": "no options", "skip": "--skip-header", "add": "--add-filename",
          "both": "--skip-header --add-filename"}
for mode, label in labels.items():
    m = means(f"small-{mode}")
    job, floor, naive = m["marrowind-combine"], m["sh script"], m["sh -c per file"]
    print(f"| {label} | {fmt(job)} | {fmt(floor)} | {fmt(naive)} "
          f"| {job[0] / floor[0]:.2f} | {naive[0] / floor[0]:.2f} |")

print(f"\n10 files of {big_mb} MB (target, no options: marrowind-combine / one cat <= 1.1)\n")
print("| mode | marrowind-combine (s) | baseline | baseline (s) | ratio |")
print("|---|---|---|---|---|")
for name, label, base in (("big-none", "no options", "one cat"),
                          ("big-none", "no options", "sh script"),
                          ("big-add", "--add-filename", "sh script")):
    m = means(name)
    job, floor = m["marrowind-combine"], m[base]
    print(f"| {label} | {fmt(job)} | {base} | {fmt(floor)} | {job[0] / floor[0]:.2f} |")
m = means("big-none")
print(f"\nsh script (ten cat lines) / one cat: {m['sh script'][0] / m['one cat'][0]:.2f}"
      " (the floor of one command per file)")

if baseline:
    print(f"\n{small_count} small CSV files, no options: this build against {baseline}\n")
    print("| standard error | this build (s) | baseline build (s) | this / baseline |")
    print("|---|---|---|---|")
    m = means("small-baseline")
    for where, suffix in (("in a file", ""), ("on a terminal", ", on a terminal")):
        job, base = m["this build" + suffix], m["baseline build" + suffix]
        print(f"| {where} | {fmt(job)} | {fmt(base)} | {job[0] / base[0]:.3f} |")
    if os.path.exists(job_cpu):
        print("\nThe job's own processor time (perf stat -i, ms, median of 7; shell and tools"
              " not counted):\n")
        print("| build | 200 files | 2000 files | at start | a file |")
        print("|---|---|---|---|---|")
        with open(job_cpu) as f:
            for row in f:
                build, t200, t2000 = row.rstrip("\n").split("\t")
                if not t200 or not t2000:  # perf failed on that build
                    print(f"| {build} | - | - | - | - |")
                    continue
                a_file = (float(t2000) - float(t200)) / 1800
                at_start = float(t200) - 200 * a_file
                print(f"| {build} | {float(t200):.1f} | {float(t2000):.1f} | {at_start:.1f} "
                      f"| {a_file * 1000:.1f} us |")

print("\nmarrowind-combine maximum resident set size (no options)\n")
print("| input | max RSS (KiB) |")
print("|---|---|")
with open(memory) as f:
    for row in f:
        what, kib = row.rstrip("\n").split("\t")
        print(f"| {what} | {kib} |")

if os.path.exists(f"{folder}/option-check.labels"):
    print(f"\n{small_count} small CSV files, each option on (ms a file, medians; the floor is the"
          " sh script of the same lines)\n")
    print("| option | marrowind-combine | sh script (floor) | sh script, cat | job / floor "
          "| job / cat floor |")
    print("|---|---|---|---|---|---|")
    labels = {"check": "--skip-header --check-headers", "newline": "--ensure-newline",
              "bom": "--strip-bom",
              "column": "--skip-header --add-filename --filename-header file",
              "replace": "--replace"}
    per = lambda seconds: f"{seconds / int(small_count) * 1000:.2f}"
    for mode, label in labels.items():
        m = means(f"option-{mode}")
        job, floor, cat = m["marrowind-combine"][0], m["sh script"][0], m["sh script, cat"][0]
        print(f"| {label} | {per(job)} | {per(floor)} | {per(cat)} | {job / floor:.2f} "
              f"| {job / cat:.2f} |")
EOF

