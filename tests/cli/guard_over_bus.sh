#!/usr/bin/env bash
# dravo-cli load and the speaker guard, against dravo-sim on a private bus: a
# profile that takes a speaker under its safe high-pass is refused with exit
# 11 and one line per output on standard error, and the amplifier keeps what
# it had; with --force it loads as any other profile. The limits are those
# of the settings file.
set -euo pipefail
sim=$1 cli=$2
bus=$(mktemp -d)
work=$(mktemp -d)
config=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$bus" "$work" "$config"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_attached() { for _ in $(seq 100); do [[ -S $bus/$1.sock && -f $bus/$1.json ]] && return 0; sleep 0.05; done; fail "$1 never attached"; }

export DRAVO_HID_BUS=$bus
export XDG_CONFIG_HOME=$config
"$sim" --bus "$bus" --id amp1 --latency-ms 0 >/dev/null & pids+=($!)
wait_attached amp1

"$cli" --help | grep -q 'load FILE \[--device PATH\] \[--force\]' || fail "usage does not offer --force"

# The amplifier's tune: CH1 and CH2 are the front tweeters at 3500 Hz, 12 dB/oct.
"$cli" save "$work/a.spf" >/dev/null
tweeter='"hp":{"fs":3500,"type":2,"slope":2,"bypass":0}'
grep -q "$tweeter" "$work/a.spf" || fail "a.spf has no tweeter at 3500 Hz"
# CH1 at 800 Hz, CH2 switched off (the first two tweeters of the file).
sed -e "s/$tweeter/\"hp\":{\"fs\":800,\"type\":2,\"slope\":2,\"bypass\":0}/" \
    -e "s/$tweeter/\"hp\":{\"fs\":3500,\"type\":2,\"slope\":0,\"bypass\":1}/" "$work/a.spf" >"$work/low.spf"

set +e; out=$("$cli" load "$work/low.spf" 2>"$work/err"); rc=$?; set -e
[[ $rc -eq 11 ]] || fail "refused load: rc=$rc"
[[ -z $out ]] || fail "refused load printed: $out"
expected="dravo-cli load: $work/low.spf: CH1 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz
dravo-cli load: $work/low.spf: CH2 (tweeter): high-pass off
dravo-cli load: $work/low.spf: not sent (--force sends it anyway)"
[[ $(cat "$work/err") == "$expected" ]] || fail "refusal said: $(cat "$work/err")"
"$cli" save "$work/after.spf" >/dev/null
cmp "$work/a.spf" "$work/after.spf" || fail "a refused profile reached the amplifier"

out=$("$cli" load "$work/low.spf" --force)
[[ $out == "loaded $work/low.spf" ]] || fail "forced load: $out"
"$cli" save "$work/forced.spf" >/dev/null
cmp "$work/low.spf" "$work/forced.spf" || fail "the forced profile did not come back"

# A whole profile: the live state in it is now the low one.
"$cli" save "$work/w.wpf" >/dev/null
set +e; "$cli" load "$work/w.wpf" 2>"$work/err"; rc=$?; set -e
[[ $rc -eq 11 ]] && grep -q ': CH1 (tweeter): high-pass 800 Hz' "$work/err" || fail "whole profile: rc=$rc $(cat "$work/err")"
"$cli" load "$work/w.wpf" --force >/dev/null || fail "forced whole profile"

# Limits raised in the settings file: the factory tune's 3500 Hz is too low now.
mkdir -p "$config/dravo-tune"
printf '[speakerGuard]\ntweeterMinHz=4000\n' >"$config/dravo-tune/tavrel.ini"
set +e; "$cli" load "$work/a.spf" 2>"$work/err"; rc=$?; set -e
[[ $rc -eq 11 ]] && grep -q 'CH2 (tweeter): high-pass 3500 Hz 12 dB/oct, below the safe 4000 Hz' "$work/err" ||
    fail "raised limit: rc=$rc $(cat "$work/err")"

echo "cli speaker guard over bus: ok"
