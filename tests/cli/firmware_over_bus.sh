#!/usr/bin/env bash
# dravo-sim on a private bus; dravo-cli checks update files and writes a DSP
# image and a controller image to it, then recovers an amplifier that is
# stuck in its loader. The simulator's stored image must equal the file's.
set -euo pipefail
sim=$1 cli=$2 gen=$3
bus=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$bus"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_attached() { for _ in $(seq 100); do [[ -S $bus/$1.sock && -f $bus/$1.json ]] && return 0; sleep 0.05; done; fail "$1 never attached"; }

export DRAVO_HID_BUS=$bus
work=$bus/files
mkdir -p "$work/amp1" "$work/amp2"

"$gen" --kind dsp --version 1.34 --size 20000 --seed 5 --out "$work/Dravo-8.12_FLASH_UPG.bin" --payload "$work/dsp.payload"
"$gen" --kind controller --version 1.35 --size 8192 --seed 9 --out "$work/Dravo-8.12_MCU_UPG.bin" --payload "$work/mcu.payload"
"$gen" --kind controller --version 1.35 --size 64 --model 95 --out "$work/other_MCU_UPG.bin"

# check: kind, sizes, checksums; only a valid file exits 0.
out=$("$cli" firmware check "$work/Dravo-8.12_FLASH_UPG.bin")
grep -q "^kind: DSP$" <<<"$out" && grep -q "^image size: 20000 bytes$" <<<"$out" && grep -q "^valid$" <<<"$out" || fail "check dsp: $out"
grep -qE "^checksum: stored 0x[0-9a-f]{8}, computed 0x[0-9a-f]{8}$" <<<"$out" || fail "check dsp checksum line: $out"
out=$("$cli" firmware check "$work/Dravo-8.12_MCU_UPG.bin")
grep -q "^kind: controller application$" <<<"$out" || fail "check controller: $out"
set +e; out=$("$cli" firmware check "$work/other_MCU_UPG.bin"); rc=$?; set -e
[[ $rc -ne 0 ]] && grep -q "^invalid: made for model 95" <<<"$out" || fail "wrong model passed: rc=$rc $out"

"$sim" --bus "$bus" --id amp1 --version 1.32 --restart-ms 100 --image-dir "$work/amp1" >/dev/null & pids+=($!)
wait_attached amp1

# Declining writes nothing.
set +e; out=$(echo n | "$cli" firmware flash "$work/Dravo-8.12_FLASH_UPG.bin" 2>&1); rc=$?; set -e
[[ $rc -ne 0 && ! -e $work/amp1/dsp.bin ]] || fail "declined flash: rc=$rc $out"

out=$("$cli" firmware flash "$work/Dravo-8.12_FLASH_UPG.bin" --yes) || fail "dsp flash failed: $out"
[[ $(grep -c "^[0-9]*0% (" <<<"$out") -eq 10 ]] || fail "not one line per 10 %: $out"
grep -q "^firmware version 1.34$" <<<"$out" || fail "dsp version not reported: $out"
cmp -s "$work/amp1/dsp.bin" "$work/dsp.payload" || fail "stored DSP image differs from the file's"

out=$("$cli" firmware flash "$work/Dravo-8.12_MCU_UPG.bin" --device "$bus/amp1.sock" --yes) || fail "controller flash failed: $out"
grep -q "^firmware version 1.35$" <<<"$out" || fail "controller version not reported: $out"
cmp -s "$work/amp1/controller.bin" "$work/mcu.payload" || fail "stored controller image differs from the file's"
out=$("$cli" probe --device "$bus/amp1.sock")
grep -q "^firmware version 1.35$" <<<"$out" || fail "probe after update: $out"

# An amplifier left in its loader is recovered.
"$sim" --bus "$bus" --id amp2 --loader --restart-ms 100 --image-dir "$work/amp2" >/dev/null & pids+=($!)
wait_attached amp2
set +e; "$cli" probe --device "$bus/amp2.sock" >/dev/null 2>&1; rc=$?; set -e
[[ $rc -ne 0 ]] || fail "probe took a loader for a running amplifier"
out=$("$cli" firmware flash "$work/Dravo-8.12_MCU_UPG.bin" --device "$bus/amp2.sock" --yes) || fail "recovery failed: $out"
grep -q "in its loader" <<<"$out" && grep -q "^firmware version 1.35$" <<<"$out" || fail "recovery: $out"
cmp -s "$work/amp2/controller.bin" "$work/mcu.payload" || fail "recovered controller image differs"

# A missing device is one line and a non-zero exit.
kill "${pids[@]}"; wait "${pids[@]}" 2>/dev/null || true; pids=()
set +e; out=$("$cli" firmware flash "$work/Dravo-8.12_FLASH_UPG.bin" --yes 2>&1); rc=$?; set -e
[[ $rc -ne 0 && $(wc -l <<<"$out") -eq 1 ]] || fail "no device: rc=$rc $out"
echo "cli firmware over bus: ok"
