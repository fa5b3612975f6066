#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UBSan) into
# ./build-fuzz (or $DRAVO_FUZZ_BUILD_DIR) and runs each of them for the
# given number of seconds (default 600), two at a time, starting from the
# seeds in tests/fuzz/corpus/<target>. Prints per target the executions, the
# coverage (cov and ft of libFuzzer's last line) and the crashes found;
# exits 1 when any target found one. A crashing input is kept under
# <build>/fuzz-crashes/<target>/, the run's log and the inputs it added
# under <build>/fuzz-run/<target>/.
#
#   scripts/fuzz.sh                   ten minutes per target
#   scripts/fuzz.sh 10                a smoke run
#   scripts/fuzz.sh 600 profiles sim  only these targets
# A target with a dictionary (tests/fuzz/<target>.dict) is given it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [seconds-per-target [target...]]" >&2
    exit 2
fi
shift $(($# > 0 ? 1 : 0))
build=${DRAVO_FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=(packets profiles firmware skin_archive sim)
if (($# > 0)); then
    for t in "$@"; do
        if [[ ! -d $root/tests/fuzz/corpus/$t ]]; then
            echo "scripts/fuzz.sh: no target $t (one of: ${targets[*]})" >&2
            exit 2
        fi
    done
    targets=("$@")
fi
parallel=2

"$root/scripts/setup-debian.sh" fuzz
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVO_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$parallel" --target dravo_fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
    local t=$1 work=$build/fuzz-run/$1 crashes=$build/fuzz-crashes/$1
    rm -rf "$work"
    mkdir -p "$work/corpus" "$crashes"
    # New inputs go to the first folder; the seeds in the repository are
    # only read. A crash ends the run (and is counted below).
    # libzip is built without frame pointers: only the slow unwinder reaches
    # the libzip function its known leak is listed under in lsan.supp.
    local unwind= dict=()
    [[ $t == skin_archive ]] && unwind=:fast_unwind_on_malloc=0
    [[ -f $root/tests/fuzz/$t.dict ]] && dict=(-dict="$root/tests/fuzz/$t.dict")
    ASAN_OPTIONS=$ASAN_OPTIONS$unwind "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 \
        -print_final_stats=1 "${dict[@]}" -artifact_prefix="$crashes/" "$work/corpus" "$root/tests/fuzz/corpus/$t" \
        >"$work/log" 2>&1 || true
}

started=$(date +%s)
for t in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
    echo "fuzzing $t for ${seconds}s"
    run "$t" &
done
wait

failed=0
printf '\n%-14s %14s %8s %8s %8s\n' target executions cov ft crashes
for t in "${targets[@]}"; do
    log=$build/fuzz-run/$t/log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
    crashes=$(find "$build/fuzz-crashes/$t" -type f -newermt "@$started" | wc -l)
    # A sanitizer report without an artifact (a leak at exit) counts too.
    if ((crashes == 0)) && grep -q 'ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error:' "$log"; then
        crashes=1
    fi
    read -r _ c _ f <<<"${cov:-cov: ? ft: ?}"
    printf '%-14s %14s %8s %8s %8s\n' "$t" "${execs:-?}" "$c" "$f" "$crashes"
    if ((crashes > 0)); then
        failed=1
        find "$build/fuzz-crashes/$t" -type f -newermt "@$started" -printf '    %p\n'
        echo "    log: $log"
    fi
done
exit $failed
