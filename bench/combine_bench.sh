#!/usr/bin/env bash
# Times marrowind-combine, with its cat lines in ksh93 (cat built in) and with everything in
# /bin/sh, against the plain shells running the same lines and against single programs that
# join the files, and against a previous build.
#
#   bench/combine_bench.sh [BUILD_DIR]      (BUILD_DIR defaults to build/ in the repo root)
#   BENCH_QUICK=1 bench/combine_bench.sh    (smoke run: 100 and 2000 small files, 3 rounds,
#                                            10 x 5 MB)
#   BENCH_COUNTS="100 2000" bench/combine_bench.sh
#                                           (the numbers of small files; default 100 2000 20000)
#   BENCH_MODES="none skip" bench/combine_bench.sh
#                                           (the option modes; default none skip add both)
#   BENCH_BASELINE=OTHER_BUILD_DIR bench/combine_bench.sh
#                                           (also: the marrowind-combine of another build, in
#                                            every comparison of small files)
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
# The same program built for the tests to know no ksh93: all its commands run in /bin/sh.
combine_sh=$build_dir/bin/marrowind-combine-sh
tools_dir=$build_dir/libexec/marrowind
ksh93=/usr/bin/ksh93
baseline=${BENCH_BASELINE:-}
[[ -z $baseline || $baseline == /* ]] || baseline=$PWD/$baseline
for exe in "$combine" "$combine_sh" "$tools_dir/lam" "$ksh93" \
    ${baseline:+"$baseline/bin/marrowind-combine"}; do
    [[ -x $exe ]] || {
        echo "missing $exe: build the project (with its tests) and install ksh first" >&2
        exit 1
    }
done
"$combine" --version | grep -q 'with cat built in' ||
    { echo "marrowind-combine does not run its cat lines in ksh93 here" >&2; exit 1; }

if [[ ${BENCH_QUICK:-0} == 1 ]]; then
    counts=${BENCH_COUNTS:-100 2000} big_mb=5 runs_big=3
else
    counts=${BENCH_COUNTS:-100 2000 20000} big_mb=100 runs_big=15
fi
modes=${BENCH_MODES:-none skip add both}
# Rounds for a number of small files: fewer for many files, where a round takes minutes.
rounds_for() {
    if [[ ${BENCH_QUICK:-0} == 1 ]]; then echo 3
    elif (($1 <= 100)); then echo 7
    elif (($1 <= 2000)); then echo 5
    else echo 3
    fi
}

# hyperfine, GNU time, perf, python3, and the single programs the job is compared with (Miller,
# csvkit), installed when missing.
if ! command -v hyperfine >/dev/null || ! [[ -x /usr/bin/time ]] ||
    ! command -v python3 >/dev/null || ! command -v mlr >/dev/null ||
    ! command -v csvstack >/dev/null; then
    bash "$repo_root/scripts/install-packages.sh" hyperfine time python3 miller csvkit
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
mkdir -p "$work/out" "$work/json"
# The scripts find the same lam the job uses.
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
        } >"$dir/$(printf 'f%05d.csv' "$i")"
    done
}

# make_big DIR MB: ten text files of about MB megabytes each, made of whole lines.
make_big() {
    local dir=$1 mb=$2 i line
    mkdir -p "$dir"
    for ((i = 1; i <= 10; i++)); do
        line="$i,the quick brown fox jumps over the lazy dog,0123456789,$((i * 7919))"
        # yes ends on SIGPIPE once head has enough lines.
        { yes "$line" || :; } | head -n $((mb * 1024 * 1024 / (${#line} + 1))) \
            >"$dir/$(printf 'b%02d.txt' "$i")"
    done
}

# write_scripts DIR EXT MODE OUT_FILE NAME: writes NAME.sh.sh, the command lines the job runs
# for MODE (none, skip, add, both), one per file, and NAME.ksh93.sh, the same lines after
# "builtin cat", for ksh93.
write_scripts() {
    local dir=$1 ext=$2 mode=$3 out=$4 name=$5 sep=$'\t' first=1 f line
    [[ $ext == .csv ]] && sep=,
    : >"$work/$name.sh.sh"
    echo "builtin cat" >"$work/$name.ksh93.sh"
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
        echo "$line" >>"$work/$name.sh.sh"
        echo "$line" >>"$work/$name.ksh93.sh"
        first=0
    done
}

# same_output OUT_FILE REFERENCE CHECKED... -- OTHER...: runs every command once from an empty
# output file (this is also each command's warm-up run) and tells whether each CHECKED command
# wrote the same bytes as REFERENCE, so that those comparisons are like for like.
same_output() {
    local out=$1 reference=$2 other checking=1
    shift 2
    rm -f "$out"; sh -c "$reference" >/dev/null; mv "$out" "$work/expected"
    for other in "$@"; do
        if [[ $other == -- ]]; then checking=0; continue; fi
        rm -f "$out"; sh -c "$other" >/dev/null
        if ((checking)); then
            if cmp -s "$out" "$work/expected"; then echo "  outputs match"
            else echo "  WARNING: outputs differ: $other"; fi
        fi
    done
    rm -f "$out" "$work/expected"
}

# bench NAME OUT_FILE ROUNDS LABEL CMD LABEL CMD ...: ROUNDS rounds in which every command runs
# once, in an order that rotates from round to round, each timed by hyperfine with the output
# file removed first (and then made anew with the line "old" when old_output is 1).
# Interleaving makes the drifts of a shared machine fall on all commands alike.
old_output=0
bench() {
    local name=$1 out=$2 rounds=$3
    shift 3
    local labels=() commands=() round i j n prepare
    while (($#)); do labels+=("$1"); commands+=("$2"); shift 2; done
    n=${#commands[@]}
    prepare="rm -f $(quote "$out")"
    ((old_output)) && prepare+="; echo old > $(quote "$out")"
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
for n in $counts 200 2000; do
    [[ -d $work/small$n ]] || make_small "$work/small$n" "$n"
done
make_big "$work/big" "$big_mb"
make_big "$work/big1" 1

csv_out=$work/out/OutputFile.csv
txt_out=$work/out/OutputFile.txt

# one_process MODE: the single programs that join all the files at once, one
# "label|same|command" a line, run in the folder on its files in the job's order (the names
# sort alike); OUT stands for the output file, and "same" says that the program writes what
# the job writes in MODE. cat for no options; Miller, csvkit and awk for --skip-header, which
# is what they write for CSV files of one header (one header row, then every file's rows);
# awk for the others. Miller and csvstack run with no options too, as yardsticks of the
# default mode (they write the header once).
one_process() {
    case $1 in
    none)
        cat <<'EOF'
cat *|same|cat * >>OUT
awk|same|awk '{ print }' * >>OUT
mlr --csv cat|other|mlr --csv cat * >>OUT
csvstack|other|csvstack * >>OUT
EOF
        ;;
    skip)
        cat <<'EOF'
awk|same|awk 'FNR == 1 && NR != 1 { next } { print }' * >>OUT
mlr --csv cat|same|mlr --csv cat * >>OUT
csvstack|same|csvstack * >>OUT
EOF
        ;;
    add)
        cat <<'EOF'
awk|same|awk '{ print FILENAME "," $0 }' * >>OUT
EOF
        ;;
    both)
        cat <<'EOF'
awk|same|awk 'FNR == 1 && NR != 1 { next } { print FILENAME "," $0 }' * >>OUT
EOF
        ;;
    esac
}

declare -A options=([none]="" [skip]="--skip-header" [add]="--add-filename"
                    [both]="--skip-header --add-filename")
for n in $counts; do
    small=$work/small$n
    for mode in $modes; do
        echo "== $n small files, mode: $mode"
        write_scripts "$small" .csv "$mode" "$csv_out" "small$n-$mode"
        job="--ext .csv ${options[$mode]} $(quote "$small") $(quote "$work/out")"
        commands=("combine" "$(quote "$combine") $job"
                  "sh script" "sh $(quote "$work/small$n-$mode.sh.sh")")
        # With options the job runs its lines in /bin/sh whether ksh93 is there or not: the
        # build without ksh93 would run the very same way. ksh93 running those lines (which
        # it would start its tools for) is timed up to 2000 files, where it is cheap to.
        if [[ $mode == none ]]; then
            commands+=("combine, sh alone" "$(quote "$combine_sh") $job")
        fi
        if [[ $mode == none ]] || ((n <= 2000)); then
            commands+=("ksh93 script" "$ksh93 $(quote "$work/small$n-$mode.ksh93.sh")")
        fi
        if [[ -n $baseline ]]; then
            commands+=("previous build" "$(quote "$baseline/bin/marrowind-combine") $job")
        fi
        checked=()
        for ((i = 3; i < ${#commands[@]}; i += 2)); do checked+=("${commands[i]}"); done
        others=()
        while IFS='|' read -r label same command; do
            command="cd $(quote "$small") && ${command//OUT/$(quote "$csv_out")}"
            commands+=("$label" "$command")
            if [[ $same == same ]]; then checked+=("$command"); else others+=("$command"); fi
        done < <(one_process "$mode")
        same_output "$csv_out" "${commands[1]}" "${checked[@]}" -- "${others[@]}"
        bench "small$n-$mode" "$csv_out" "$(rounds_for "$n")" "${commands[@]}"
    done
done

echo "== 10 x $big_mb MB files, no options"
big_files=$(for f in "$work"/big/*; do printf '%s ' "$(quote "$f")"; done)
job="$(quote "$combine") $(quote "$work/big") $(quote "$work/out")"
job_sh="$(quote "$combine_sh") $(quote "$work/big") $(quote "$work/out")"
write_scripts "$work/big" .txt none "$txt_out" big-none
same_output "$txt_out" "$job" "$job_sh" "cat $big_files>> $(quote "$txt_out")"
bench big-none "$txt_out" "$runs_big" \
    marrowind-combine "$job" \
    "combine, sh alone" "$job_sh" \
    "one cat" "cat $big_files>> $(quote "$txt_out")" \
    "sh script" "sh $(quote "$work/big-none.sh.sh")"

echo "== 10 x $big_mb MB files, --add-filename"
write_scripts "$work/big" .txt add "$txt_out" big-add
job="$(quote "$combine") --add-filename $(quote "$work/big") $(quote "$work/out")"
same_output "$txt_out" "$job" "sh $(quote "$work/big-add.sh.sh")"
bench big-add "$txt_out" "$runs_big" \
    marrowind-combine "$job" \
    "sh script" "sh $(quote "$work/big-add.sh.sh")"

# The options beyond the original two, on 2000 small files: each against the sh script of the
# very lines it runs (marrowind-append's, or cat's for --replace) and against the sh script of
# the cat lines that the job runs without them (BENCH_OPTIONS=0 leaves this out). The replacing
# job finds an output to set aside each time.
# write_option_script DIR MODE OUT_FILE NAME: NAME.sh.sh, the lines the job runs for MODE.
write_option_script() {
    local dir=$1 mode=$2 out=$3 name=$4 first='' f line
    : >"$work/$name.sh.sh"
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
        echo "$line $(quote "$f") >> $(quote "$out")" >>"$work/$name.sh.sh"
        first=${first:-$f}
    done
}
if [[ ${BENCH_OPTIONS:-1} == 1 ]]; then
    small=$work/small2000
    write_scripts "$small" .csv none "$csv_out" option-cat
    declare -A option_flags=([check]="--skip-header --check-headers" [newline]="--ensure-newline"
        [bom]="--strip-bom" [column]="--skip-header --add-filename --filename-header file"
        [replace]="--replace")
    for mode in check newline bom column replace; do
        echo "== 2000 small files, option: $mode"
        write_option_script "$small" "$mode" "$csv_out" "option-$mode"
        job="$(quote "$combine") --ext .csv ${option_flags[$mode]} $(quote "$small") $(quote "$work/out")"
        same_output "$csv_out" "$job" "sh $(quote "$work/option-$mode.sh.sh")" -- \
            "sh $(quote "$work/option-cat.sh.sh")"
        [[ $mode == replace ]] && old_output=1
        bench "option-$mode" "$csv_out" "$(rounds_for 2000)" \
            marrowind-combine "$job" \
            "sh script" "sh $(quote "$work/option-$mode.sh.sh")" \
            "sh script, cat" "sh $(quote "$work/option-cat.sh.sh")"
        old_output=0
    done
fi

# Processor time, free of the wake-up noise in the wall times: the job's own (perf stat -i, its
# shell and tools not counted) and the whole run's (the job, its shell and tools). On 200 and
# 2000 files, no options, which tells the cost a file from the cost at start. Needs perf
# (linux-perf) allowed to count.
cpu_ms() { # PROGRAM FOLDER [-i]: milliseconds, median of 7 runs
    local i times=()
    for ((i = 0; i < 7; i++)); do
        rm -f "$csv_out"
        perf stat ${3:+"$3"} -x, -e task-clock -o "$work/perf" "$1" --ext .csv "$2" "$work/out" \
            >/dev/null 2>&1 || return 0
        times+=("$(awk -F, '/task-clock/ {print $1}' "$work/perf")")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 4p
}
if perf stat -i -e task-clock true >/dev/null 2>&1; then
    echo "== processor time"
    builds=("this build, ksh93" "this build, sh alone")
    [[ -z $baseline ]] || builds+=("previous build")
    for build in "${builds[@]}"; do
        case $build in
        "this build, ksh93") program=$combine ;;
        "this build, sh alone") program=$combine_sh ;;
        *) program=$baseline/bin/marrowind-combine ;;
        esac
        printf '%s\t%s\t%s\t%s\t%s\n' "$build" \
            "$(cpu_ms "$program" "$work/small200" -i)" "$(cpu_ms "$program" "$work/small2000" -i)" \
            "$(cpu_ms "$program" "$work/small200")" "$(cpu_ms "$program" "$work/small2000")"
    done >"$work/job-cpu.tsv"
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
echo "== summary (medians over the rounds; ratios of the medians)"
python3 - "$work/json" "$work/memory.tsv" "$counts" "$modes" "$big_mb" "$baseline" \
    "$work/job-cpu.tsv" <<'EOF'
import glob, json, os, statistics, sys
folder, memory, counts, modes, big_mb, baseline, job_cpu = sys.argv[1:]

def medians(name):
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

labels = {"none": "no options", "skip": "--skip-header", "add": "--add-filename",
          "both": "--skip-header --add-filename"}
columns = ("combine", "combine, sh alone", "previous build", "sh script", "ksh93 script",
           "cat *", "awk", "mlr --csv cat", "csvstack")

for n in counts.split():
    files = int(n)
    print(f"\n{n} small CSV files: whole-run time per file in microseconds (median over the "
          "rounds; the one-process programs join all the files in one run)\n")
    print("| mode | " + " | ".join(columns) + " | combine / previous |")
    print("|---" * (len(columns) + 2) + "|")
    for mode in modes.split():
        m = medians(f"small{n}-{mode}")
        cells = [f"{m[c][0] / files * 1e6:,.0f}" if c in m else "–" for c in columns]
        ratio = (f"{m['combine'][0] / m['previous build'][0]:.2f}"
                 if "previous build" in m else "–")
        print(f"| {labels[mode]} | " + " | ".join(cells) + f" | {ratio} |")
    if "none" in modes.split():
        m = medians(f"small{n}-none")
        job = m["combine"]
        print(f"\nNo options, {n} files, whole runs: combine {fmt(job)} s; "
              f"/ one `mlr --csv cat` {job[0] / m['mlr --csv cat'][0]:.2f} (target <= 1.5); "
              f"/ one `cat *` {job[0] / m['cat *'][0]:.1f} (target <= 10); "
              f"/ the ksh93 script {job[0] / m['ksh93 script'][0]:.2f}; "
              f"combine, sh alone / sh script {m['combine, sh alone'][0] / m['sh script'][0]:.2f}; "
              f"(combine - ksh93 script) / files: "
              f"{(job[0] - m['ksh93 script'][0]) / files * 1e6:.0f} us")
        if "previous build" in m:
            print(f"combine, sh alone / previous build (the same lines in the same shell): "
                  f"{m['combine, sh alone'][0] / m['previous build'][0]:.2f}")

print(f"\n10 files of {big_mb} MB (target, no options: marrowind-combine / one cat <= 1.1)\n")
print("| mode | command | seconds | / baseline | baseline |")
print("|---|---|---|---|---|")
for name, label, job, base in (("big-none", "no options", "marrowind-combine", "one cat"),
                               ("big-none", "no options", "combine, sh alone", "one cat"),
                               ("big-none", "no options", "sh script", "one cat"),
                               ("big-add", "--add-filename", "marrowind-combine", "sh script")):
    m = medians(name)
    print(f"| {label} | {job} | {fmt(m[job])} | {m[job][0] / m[base][0]:.2f} | {base} |")

if os.path.exists(job_cpu):
    print("\nProcessor time, no options (perf stat, ms, median of 7): the job's own (its shell and"
          " tools not counted), and the whole run's; a file's cost from 200 and 2000 files\n")
    print("| build | job, 200 files | job, 2000 files | job at start | job a file "
          "| run, 2000 files | run a file | shell and tools a file |")
    print("|---|---|---|---|---|---|---|---|")
    with open(job_cpu) as f:
        for row in f:
            build, *times = row.rstrip("\n").split("\t")
            if not all(times):  # perf failed on that build
                print(f"| {build} | - | - | - | - | - | - | - |")
                continue
            own200, own2000, all200, all2000 = map(float, times)
            own_file = (own2000 - own200) / 1800
            all_file = (all2000 - all200) / 1800
            print(f"| {build} | {own200:.1f} | {own2000:.1f} | {own200 - 200 * own_file:.1f} "
                  f"| {own_file * 1000:.1f} us | {all2000:.1f} | {all_file * 1000:.1f} us "
                  f"| {(all_file - own_file) * 1000:.1f} us |")

print("\nmarrowind-combine maximum resident set size (no options)\n")
print("| input | max RSS (KiB) |")
print("|---|---|")
with open(memory) as f:
    for row in f:
        what, kib = row.rstrip("\n").split("\t")
        print(f"| {what} | {kib} |")

if os.path.exists(f"{folder}/option-check.labels"):
    print("\n2000 small CSV files, each option on (ms a file, medians; the floor is the sh script"
          " of the same lines)\n")
    print("| option | marrowind-combine | sh script (floor) | sh script, cat | job / floor "
          "| job / cat floor |")
    print("|---|---|---|---|---|---|")
    labels = {"check": "--skip-header --check-headers", "newline": "--ensure-newline",
              "bom": "--strip-bom",
              "column": "--skip-header --add-filename --filename-header file",
              "replace": "--replace"}
    per = lambda seconds: f"{seconds / 2000 * 1000:.2f}"
    for mode, label in labels.items():
        m = medians(f"option-{mode}")
        job, floor, cat = m["marrowind-combine"][0], m["sh script"][0], m["sh script, cat"][0]
        print(f"| {label} | {per(job)} | {per(floor)} | {per(cat)} | {job / floor:.2f} "
              f"| {job / cat:.2f} |")
EOF
