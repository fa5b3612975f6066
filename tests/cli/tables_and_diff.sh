#!/usr/bin/env bash
# What scripts read from dravo-cli: an output's curve as a full-precision
# table, and the values that differ between two profiles. The profiles come
# from dravo-sim on a private bus, as a user would save them.
set -euo pipefail
sim=$1 cli=$2
bus=$(mktemp -d)
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$bus" "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C

wait_attached() { for _ in $(seq 100); do [[ -S $bus/$1.sock && -f $bus/$1.json ]] && return 0; sleep 0.05; done; fail "$1 never attached"; }
# Runs the tool: exit status into $rc, standard output into $out, standard error into $err.
run() { set +e; out=$("$cli" "$@" 2>"$work/stderr"); rc=$?; set -e; err=$(<"$work/stderr"); }

export DRAVO_HID_BUS=$bus XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
"$sim" --bus "$bus" --id amp1 --latency-ms 0 >/dev/null & pids+=($!)
wait_attached amp1

"$cli" save "$work/a.spf" >/dev/null
"$cli" save "$work/w.wpf" >/dev/null
volume=$(grep -o '"mainVolume":[0-9]*' "$work/a.spf" | cut -d: -f2)
[[ -n $volume && $volume != 20 ]] || fail "main volume in a.spf: '$volume'"
# b: two values changed, the main volume and output 1's level. curved: output 1's equaliser on with a band cut.
sed -e 's/"mainVolume":[0-9]*/"mainVolume":20/' -e '0,/"gain":0,/s//"gain":-7.5,/' "$work/a.spf" >"$work/b.spf"
sed -e '0,/"eqFactor":[0-9.]*,"eqGain":0,/s//"eqFactor":1.5,"eqGain":-4.5,/' -e '0,/"bypass":1,/s//"bypass":0,/' \
    "$work/a.spf" >"$work/curved.spf"

# --- curve --format ---------------------------------------------------------

run curve "$work/curved.spf" --output 1
human=$out
[[ $rc -eq 0 && -z $err ]] || fail "curve: rc=$rc err=$err"
[[ $(head -1 <<<"$human") == "# CH1 of $work/curved.spf: frequency_hz gain_db phase_deg" ]] || fail "curve header"
run curve "$work/curved.spf" --output 1 --format human
[[ $out == "$human" ]] || fail "--format human differs from the default"

run curve "$work/curved.spf" --format csv --output 1
csv=$out
[[ $rc -eq 0 && -z $err ]] || fail "csv: rc=$rc err=$err"
[[ $(head -1 <<<"$csv") == "frequency_hz,gain_db,phase_deg" ]] || fail "csv header: $(head -1 <<<"$csv")"
[[ $(tail -n +2 <<<"$csv" | grep -cE '^[-0-9.e+]+,[-0-9.e+]+,[-0-9.e+]+$') -eq 512 ]] || fail "csv rows: $(sed -n 2p <<<"$csv")"
# Full precision: far more digits than the table for a person, which is the same curve rounded.
[[ $(tail -n +2 <<<"$csv" | cut -d, -f2 | awk 'length($0) > 12' | wc -l) -gt 400 ]] || fail "csv is not at full precision"
rounded=$(tail -n +2 <<<"$csv" | awk -F, '{ printf "%.3f\t%.4f\t%.2f\n", $1, $2, $3 }')
[[ $rounded == "$(tail -n +2 <<<"$human")" ]] || fail "csv rounded is not the curve shown"

run curve "$work/curved.spf" --output 1 --format tsv
[[ $rc -eq 0 && $(head -1 <<<"$out") == $'frequency_hz\tgain_db\tphase_deg' ]] || fail "tsv header: rc=$rc $(head -1 <<<"$out")"
[[ $(tr '\t' ',' <<<"$out") == "$csv" ]] || fail "tsv and csv hold different numbers"

for bad in xml CSV ""; do
    run curve "$work/curved.spf" --output 1 --format "$bad"
    [[ $rc -eq 1 && -z $out && $(wc -l <<<"$err") -eq 1 ]] || fail "--format '$bad': rc=$rc out=${out:0:80} err=$err"
done
run curve "$work/curved.spf" --output 1 --format
[[ $rc -eq 1 && -z $out ]] || fail "--format without a value: rc=$rc"

# --- diff -----------------------------------------------------------------

run diff "$work/a.spf" "$work/a.spf"
[[ $rc -eq 0 && -z $out && -z $err ]] || fail "equal profiles: rc=$rc out=$out err=$err"
run diff "$work/a.spf" "$work/b.spf"
[[ $rc -eq 1 && -z $err ]] || fail "different profiles: rc=$rc err=$err"
[[ $out == $'main.volume\t'"$volume"$'\t20\nch1.level\t0\t-7.5' ]] || fail "a against b: $out"
run diff "$work/b.spf" "$work/a.spf"
[[ $rc -eq 1 && $out == $'main.volume\t20\t'"$volume"$'\nch1.level\t-7.5\t0' ]] || fail "b against a: rc=$rc $out"

# A whole profile against a single one: the live records only, said on stderr.
run diff "$work/b.spf" "$work/w.wpf"
[[ $rc -eq 1 && $out == $'main.volume\t20\t'"$volume"$'\nch1.level\t-7.5\t0' ]] || fail "spf against wpf: rc=$rc $out"
grep -q "live records" <<<"$err" || fail "spf against wpf said nothing: $err"

# Scene 3 takes b's tune and a name: its values and its name are listed under scene3.
"$cli" load "$work/b.spf" >/dev/null
"$cli" scene save 3 --name Rock >/dev/null
"$cli" save "$work/w3.wpf" >/dev/null
run diff "$work/w.wpf" "$work/w.wpf"
[[ $rc -eq 0 && -z $out ]] || fail "equal whole profiles: rc=$rc out=${out:0:200}"
run diff "$work/w.wpf" "$work/w3.wpf"
[[ $rc -eq 1 && -z $err ]] || fail "whole profiles: rc=$rc err=$err"
for line in $'main.volume\t'"$volume"$'\t20' $'ch1.level\t0\t-7.5' $'scene3.name\t\tRock' $'scene3.ch1.level\t0\t-7.5'; do
    grep -qxF "$line" <<<"$out" || fail "whole profiles: no line '$line' in: ${out:0:300}"
done
! grep -E '^scene([124-9]|10)\.' <<<"$out" || fail "a scene nobody saved differs"
[[ $(grep -cvE '^[a-zA-Z0-9.]+	[^	]*	[^	]*$' <<<"$out") -eq 0 ]] || fail "a line is not PATH TAB A TAB B"

# Files that cannot be read, and usage.
printf '{"model":95}' >"$work/other.spf"
for bad in "$work/missing.spf" "$work/other.spf"; do
    run diff "$work/a.spf" "$bad"
    [[ $rc -eq 6 && -z $out && $(wc -l <<<"$err") -eq 1 ]] || fail "diff against $bad: rc=$rc out=$out err=$err"
done
run diff "$work/a.spf"
[[ $rc -eq 1 && -z $out && -n $err ]] || fail "one file: rc=$rc"

echo "cli tables and diff: ok"
