#!/usr/bin/env bash
# Builds the XML dictionary reader's fuzz target with clang, the sanitizers and libFuzzer, and
# runs it for SECONDS (default 600) on one core.
#
#   tests/fuzz/run.sh [SECONDS]
#
# Environment:
#   BUILD_DIR              build folder (default: <repo>/build-fuzz)
#   CXX_FUZZ               clang++ to use (default: clang++)
#   FRESH=1                start from the seed corpus again, dropping the working corpus
#   FUZZ_ARGS              extra libFuzzer options, appended last
#
# The seed corpus in tests/fuzz/corpus is copied into <build>/fuzz/corpus, which the fuzzer
# grows and which is kept between runs; crashes and other findings land in
# <build>/fuzz/artifacts. Exits non-zero when the fuzzer found something.
set -euo pipefail

seconds=${1:-600}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: $0 [SECONDS]   (a positive number of seconds, default 600)" >&2
    exit 2
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}

# --- clang and its runtime libraries (libFuzzer, the sanitizers).
can_link_fuzzer() {
    command -v "$cxx" >/dev/null 2>&1 || return 1
    local probe
    probe=$(mktemp -d)
    printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
        'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' \
        >"$probe/probe.cpp"
    local ok=0
    "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
        >/dev/null 2>&1 || ok=1
    rm -rf "$probe"
    return $ok
}

if ! can_link_fuzzer; then
    echo "== $cxx cannot build a libFuzzer program; installing clang and its runtime" >&2
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "error: no apt-get here; install clang with libFuzzer and set CXX_FUZZ" >&2
        exit 2
    fi
    bash "$root/scripts/install-packages.sh" clang libclang-rt-14-dev
    if ! can_link_fuzzer; then
        echo "error: $cxx still cannot link with -fsanitize=fuzzer" >&2
        exit 2
    fi
fi

# --- expat, the strict reference the target compares the reader with.
if [ ! -f /usr/include/expat.h ]; then
    bash "$root/scripts/install-packages.sh" libexpat1-dev
fi

# --- Configure and build. Every library of ours gets the sanitizers and the coverage
# instrumentation; only the fuzz program is linked with libFuzzer's main.
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMARROWIND_FUZZ=ON \
    -DMARROWIND_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
cmake --build "$build" --target load_xml_fuzzer

fuzzer="$build/bin/load_xml_fuzzer"
work="$build/fuzz"
corpus="$work/corpus"
artifacts="$work/artifacts"
if [ "${FRESH:-0}" = 1 ]; then
    rm -rf "$corpus"
fi
mkdir -p "$corpus" "$artifacts"
cp -n "$here"/corpus/* "$corpus"/ 2>/dev/null || true
log="$work/last-run.log"

# --- Run, single process.
echo "== fuzzing for ${seconds}s; corpus $corpus ($(find "$corpus" -type f | wc -l) inputs);" \
    "log $log"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
# shellcheck disable=SC2086 # FUZZ_ARGS is a list of options
"$fuzzer" "$corpus" \
    -dict="$here/xml.dict" \
    -max_total_time="$seconds" \
    -max_len=4096 \
    -timeout=20 \
    -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" \
    -print_final_stats=1 \
    ${FUZZ_ARGS:-} \
    >"$log" 2>&1 || status=$?

# --- Report.
echo "== last status lines:"
grep -E '^#[0-9]+' "$log" | tail -n 3 || true
echo "== final stats:"
grep -E '^(Done|stat::)' "$log" || true
echo "== corpus now: $(find "$corpus" -type f | wc -l) inputs," \
    "$(du -sb "$corpus" | cut -f1) bytes"
if [ "$status" -ne 0 ]; then
    echo "== the fuzzer stopped with status $status; what it found:" >&2
    grep -E '^(==[0-9]+==|SUMMARY|=== load_xml_fuzzer|.*runtime error)' "$log" | head -n 20 >&2 \
        || true
    grep -E 'Test unit written to' "$log" >&2 || true
    echo "== full output: $log" >&2
    exit "$status"
fi
echo "== no findings"
