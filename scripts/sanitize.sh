#!/usr/bin/env bash
# Builds and runs the tests under sanitizers, each kind in a build folder of
# its own:
#   scripts/sanitize.sh asan   every test with AddressSanitizer and
#                              UndefinedBehaviorSanitizer, leak checking on
#   scripts/sanitize.sh tsan   the threaded core tests (link, transport,
#                              end-to-end) with ThreadSanitizer
# Only the leaks of system libraries listed in tests/sanitizers/lsan.supp
# are let through.
#
# -O1 with line tables only: the checks see the same code as at -O2, stack
# traces keep file and line, and the build takes far less time than
# RelWithDebInfo. DRAVO_WERROR=ON makes warnings errors (CI), DRAVO_JOBS sets
# the parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-}
jobs=${DRAVO_JOBS:-$(nproc)}
flags="-O1 -g1 -DNDEBUG"
export QT_QPA_PLATFORM=offscreen
"$root/scripts/setup-debian.sh" checks

configure() {
    cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
        -DDRAVO_WERROR="${DRAVO_WERROR:-OFF}" -DDRAVO_BUILD_BENCH=OFF "${@:2}" >/dev/null
}

case $kind in
asan)
    build=${DRAVO_ASAN_BUILD_DIR:-$root/build-asan}
    configure "$build" -DDRAVO_SANITIZE=address,undefined
    cmake --build "$build" --parallel "$jobs"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
    export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
    ;;
tsan)
    build=${DRAVO_TSAN_BUILD_DIR:-$root/build-tsan}
    configure "$build" -DDRAVO_SANITIZE=thread -DDRAVO_BUILD_GUI=OFF
    cmake --build "$build" --parallel "$jobs" --target link_tests transport_tests e2e_tests
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    failed=0
    for t in link/link_tests transport/transport_tests e2e/e2e_tests; do
        echo "== $t"
        "$build/tests/$t" || failed=1
    done
    exit $failed
    ;;
*)
    echo "usage: scripts/sanitize.sh asan|tsan" >&2
    exit 2
    ;;
esac
