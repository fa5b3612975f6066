#!/usr/bin/env bash
# The amplifier's stored scenes through dravo-cli against dravo-sim on a
# private bus: a scene saved under a name is listed, a taken or oversized
# name is refused with one line and nothing changes, a deleted scene is
# listed empty again.
set -euo pipefail
sim=$1 cli=$2
bus=$(mktemp -d)
home=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$bus" "$home"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

wait_attached() { for _ in $(seq 100); do [[ -S $bus/$1.sock && -f $bus/$1.json ]] && return 0; sleep 0.05; done; fail "$1 never attached"; }
# Runs the tool expecting exit code $1 and exactly one line.
expect_failure() {
    local want=$1 out rc; shift
    set +e; out=$("$cli" "$@" 2>&1); rc=$?; set -e
    [[ $rc -eq $want && $(wc -l <<<"$out") -eq 1 ]] || fail "$*: rc=$rc (want $want) out=$out"
    echo "$out"
}

export DRAVO_HID_BUS=$bus XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state

expect_failure 2 scenes >/dev/null
"$sim" --bus "$bus" --id amp1 --latency-ms 0 >/dev/null & pids+=($!)
wait_attached amp1

[[ $("$cli" scenes | grep -c $'\tempty\t$') -eq 10 ]] || fail "a fresh amplifier: $("$cli" scenes)"

out=$("$cli" scene save 3 --name Bass)
[[ $out == "saved scene 3 Bass" ]] || fail "save: $out"
[[ $("$cli" scenes | sed -n 3p) == $'3\tstored\tBass' ]] || fail "scenes after save: $("$cli" scenes)"

# Seven Chinese characters fit in GBK (14 bytes), not in UTF-8 (21).
"$cli" scene save 5 --name 低音炮前声场左 --encoding gbk >/dev/null
[[ $("$cli" scenes --encoding gbk | sed -n 5p) == $'5\tstored\t低音炮前声场左' ]] || fail "gbk name: $("$cli" scenes --encoding gbk | sed -n 5p)"
expect_failure 8 scene save 6 --name 低音炮前声场左 --encoding utf-8 | grep -q "16 bytes" || fail "utf-8 overflow not named"
expect_failure 8 scene save 6 --name Saturday | grep -q "7 characters" || fail "eight characters"
expect_failure 8 scene save 6 --name Bass | grep -q "scene 3" || fail "duplicate not named"
[[ $("$cli" scenes | sed -n 6p) == $'6\tempty\t' ]] || fail "a refused save changed scene 6"

"$cli" scene load 3 >/dev/null
expect_failure 8 scene load 7 >/dev/null

out=$("$cli" scene delete 3)
[[ $out == "deleted scene 3" ]] || fail "delete: $out"
[[ $("$cli" scenes | sed -n 3p) == $'3\tempty\t' ]] || fail "scenes after delete: $("$cli" scenes | sed -n 3p)"

expect_failure 1 scene save 11 --name X >/dev/null
expect_failure 1 scene save 2 >/dev/null
expect_failure 1 scene delete 2 --encoding latin1 >/dev/null
echo "cli scenes over bus: ok"
