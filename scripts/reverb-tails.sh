#!/usr/bin/env bash
# Renders an impulse through each reverb network with tapestrine-render (OUT mode, AmtRev 1, Mix 0:
# the output is the network alone) at 44.1, 96 and 192 kHz and DampRev 0, 0.5 and 1, and prints
# each tail's decay time (T60 from the backward-integrated energy, -5 to -35 dB, doubled), its
# peak and whether every sample is finite.
# Usage: scripts/reverb-tails.sh [build-dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-12}
render="$build/tools/tapestrine-render"
plugin="$build/plugin/VEK 417 Tapestrine.so"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work" HOME="$work"

printf 'network\trate\tDampRev\tT60_s\tpeak\tfinite\n'
for network in "legacy_spring 0 0" "legacy_plate 1 0" "refined_spring 0 1" "refined_plate 1 1"; do
  set -- $network
  for rate in 44100 96000 192000; do
    for damp in 0 0.5 1; do
      out="$work/$1-$rate-$damp.wav"
      "$render" --plugin "$plugin" --set ActTap1=0 --set Mix=0 --set ActRev=1 --set ModeRev=1 --set AmtRev=1 \
        --set DampRev=$damp --set TypeRev=$2 --set VarRev=$3 --rate $rate --impulse-at $((rate / 10)) \
        --length $((rate / 10 + seconds * rate)) --out "$out" > /dev/null 2>&1
      python3 - "$out" "$rate" "$1" "$damp" <<'PY'
import array, math, struct, sys
path, rate, name, damp = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
data = open(path, 'rb').read()
pos, samples = 12, None
while pos + 8 <= len(data):
    tag, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
    if tag == b'data':
        samples = array.array('f', data[pos + 8:pos + 8 + size])
    pos += 8 + size + (size & 1)
energy = [samples[i] * samples[i] + samples[i + 1] * samples[i + 1] for i in range(2 * (rate // 10), len(samples), 2)]
finite = all(math.isfinite(x) for x in samples)
for n in range(len(energy) - 1, 0, -1):
    energy[n - 1] += energy[n]
def first_below(db):
    level = energy[0] * 10 ** (db / 10)
    return next((n for n, e in enumerate(energy) if e < level), len(energy))
t60 = 2 * (first_below(-35) - first_below(-5)) / rate
print(f"{name}\t{rate}\t{damp}\t{t60:.2f}\t{max(abs(x) for x in samples):.3f}\t{finite}")
PY
    done
  done
done
