#!/usr/bin/env bash
# The full set of checks on a clean clone, in order:
#   1. the README's test command: set up the machine, build everything, run every test;
#   2. every test built with AddressSanitizer + UndefinedBehaviorSanitizer, leak checking
#      on, and warnings as errors;
#   3. the threaded core tests (link, transport, end-to-end) built with ThreadSanitizer;
#   4. the formatting of the lines changed by the commit under test (for a merge, what it
#      brought in), or since $DRAVO_FORMAT_BASE when set.
# Every stage runs even when an earlier one failed; the summary gives each one's result
# and times, and the script fails when any stage did.
set -uo pipefail
cd "$(dirname "$0")/.."
export DRAVO_JOBS=${DRAVO_JOBS:-$(nproc)}

names=()
results=()
walls=()
cpus=()

# Seconds of CPU used by finished child processes so far (user + sys), read
# from the times builtin run in this shell (in $( ) it would count a subshell's).
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
child_cpu() {
    times >"$cpu_file"
    cpu=$(tail -n 1 "$cpu_file" | awk '{
        total = 0
        for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); total += p[1] * 60 + p[2] }
        printf "%.0f", total
    }')
}

stage() {
    local name=$1
    shift
    echo
    echo "======== stage $((${#names[@]} + 1)): $name"
    echo "======== $*"
    local start=$SECONDS cpu cpu0 rc
    child_cpu
    cpu0=$cpu
    "$@"
    rc=$?
    child_cpu
    names+=("$name")
    results+=("$([[ $rc -eq 0 ]] && echo passed || echo "FAILED ($rc)")")
    walls+=("$((SECONDS - start))")
    cpus+=("$((cpu - cpu0))")
    echo "======== stage $name: ${results[-1]} in ${walls[-1]} s (CPU ${cpus[-1]} s)"
}

format_check() {
    local base=${DRAVO_FORMAT_BASE:-HEAD~1}
    if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
        echo "format: $base is not in this clone (a shallow clone?): no changed lines to check"
        return 0
    fi
    ./scripts/format-check.sh "$base"
}

# .ci/run runs the README's test command itself first and says so with --tests-done.
if [[ ${1:-} != --tests-done ]]; then
    stage "test suite" ./scripts/test.sh
fi
stage "ASan+UBSan test suite, warnings as errors" env DRAVO_WERROR=ON ./scripts/sanitize.sh asan
stage "TSan threaded core tests" ./scripts/sanitize.sh tsan
stage "format of changed lines" format_check

echo
echo "======== summary (wall / CPU seconds, $DRAVO_JOBS jobs)"
failed=0
total=0
for i in "${!names[@]}"; do
    printf '  %-45s %-12s %6s s %7s s\n' "${names[$i]}" "${results[$i]}" "${walls[$i]}" "${cpus[$i]}"
    [[ ${results[$i]} == passed ]] || failed=$((failed + 1))
    total=$((total + walls[i]))
done
printf '  %-45s %-12s %6s s\n' "total" "" "$total"
echo "stages: $((${#names[@]} - failed)) passed, $failed failed"
((failed == 0))
