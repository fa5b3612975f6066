#!/usr/bin/env bash
# Rewrites the seed corpora in tests/fuzz/corpus from a normal build:
#   tests/fuzz/make-seeds.sh [BUILD_DIR]      (default: build)
# Profiles are what dravo-cli saves from dravo-sim; packets and requests are
# recorded between the two (record_bus.py) while dravo-cli probes, saves,
# loads, stores a scene and flashes firmware; firmware files come from
# dravo-fwgen; the skin archives from dravo_skinpack and a plain zip of the
# same skin files. Needs the targets dravo-cli dravo-sim dravo-fwgen
# dravo_skinpack.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
corpus=$here/corpus
cli=$build/src/cli/dravo-cli
sim=$build/src/sim/dravo-sim
fwgen=$build/src/firmware/dravo-fwgen
skinpack=$build/src/app/tools/dravo_skinpack

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/device" "$work/host" "$work/rec" "$work/fw"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data

rm -rf "$corpus"
mkdir -p "$corpus"/{packets,profiles,firmware,skin_archive,sim}

# --- firmware files of every kind ---
"$fwgen" --kind controller --out "$work/fw/DRAVO_MCU_UPG.BIN" --size 64 --version 1.34
"$fwgen" --kind dsp --out "$work/fw/DRAVO_FLASH_UPG.BIN" --size 100 --version 1.34 --seed 7
"$fwgen" --kind controller --out "$work/fw/DRAVO_BL_UPG.BIN" --size 48 --version 2.1 --seed 3
python3 - "$work/fw" <<'PY'
import os, struct, sys
d = sys.argv[1]
parts = [open(os.path.join(d, n), "rb").read() for n in ("DRAVO_MCU_UPG.BIN", "DRAVO_FLASH_UPG.BIN")]
head = bytes([0x73, 0x00, len(parts)]) + b"".join(struct.pack(">I", len(p)) for p in parts)
open(os.path.join(d, "UPG_FW.BIN"), "wb").write(head + b"".join(parts))
PY
for f in "$work"/fw/*.BIN; do cp "$f" "$corpus/firmware/$(basename "$f" | tr 'A-Z' 'a-z')"; done

# --- a session of dravo-cli against the simulator, recorded ---
"$sim" --bus "$work/device" --id amp1 --latency-ms 0 >/dev/null 2>&1 &
pids+=($!)
python3 "$here/record_bus.py" "$work/device" "$work/host" amp1 "$work/rec" &
pids+=($!)
for _ in $(seq 100); do [[ -e $work/host/amp1.json ]] && break; sleep 0.1; done
export DRAVO_HID_BUS=$work/host
"$cli" probe
"$cli" scene save 3 --name "Seed"
"$cli" save "$work/live.spf"
"$cli" save "$work/whole.wpf"
"$cli" scenes
"$cli" load "$work/live.spf"
"$cli" scene load 3
"$cli" firmware flash "$work/fw/DRAVO_MCU_UPG.BIN" --yes
"$cli" firmware flash "$work/fw/DRAVO_FLASH_UPG.BIN" --yes
unset DRAVO_HID_BUS
cp "$work/live.spf" "$corpus/profiles/live.spf"
cp "$work/whole.wpf" "$corpus/profiles/whole.wpf"

# Reports are cut into seeds of at most 16; a packet seed starts with its
# chunking byte: 64 (whole reports) and, for the first of each session, 0
# (mixed sizes).
python3 - "$work/rec" "$corpus" <<'PY'
import os, sys
rec, corpus = sys.argv[1:3]
per_seed, per_session = 16, 8
for name in sorted(os.listdir(rec), key=lambda n: (int(n.split(".")[0]), n)):
    session, kind = name.split(".")
    data = open(os.path.join(rec, name), "rb").read()
    size = 64 if kind == "in" else 65
    reports = [data[i:i + size] for i in range(0, len(data) - size + 1, size)]
    pieces = [b"".join(reports[i:i + per_seed]) for i in range(0, len(reports), per_seed)]
    # Evenly over the session, so the end of a long read is there as well.
    step = max(1, len(pieces) // per_session)
    for n, piece in enumerate(pieces[::step][:per_session]):
        if kind == "in":
            open(os.path.join(corpus, "packets", "s%s-%02d" % (session, n)), "wb").write(b"\x40" + piece)
            if n == 0:
                open(os.path.join(corpus, "packets", "s%s-mixed" % session), "wb").write(b"\x00" + piece)
        else:
            open(os.path.join(corpus, "sim", "s%s-%02d" % (session, n)), "wb").write(piece)
PY

# --- skin archives: the packer's encrypted one and a plain zip ---
mkdir -p "$work/skin/xml" "$work/skin/lan" "$work/skin/images"
cp "$root/skin/xml/res.xml" "$root/skin/xml/advance_menu.xml" "$work/skin/xml/"
cp "$root/skin/lan/lan_en.xml" "$work/skin/lan/"
cp "$root/skin/images/button_mute.svg" "$work/skin/images/"
"$skinpack" "$corpus/skin_archive/packed.zip" "$work/skin/xml=xml/" "$work/skin/lan=lan/" \
    "$work/skin/images=images/"
(cd "$work/skin" && python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for n in ("xml/res.xml", "images/button_mute.svg"): z.write(n)' "$corpus/skin_archive/plain.zip")

du -sh "$corpus"/*
