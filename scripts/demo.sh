#!/usr/bin/env bash
# Renders a short demo through the plug-in with tapestrine-render and prints a one-line summary.
set -euo pipefail
cd "$(dirname "$0")/.."
plugin=${1:-"$HOME/.vst/VEK 417 Tapestrine.so"}
render=build/tools/tapestrine-render
mkdir -p out
"$render" --plugin "$plugin" --info

# A test phrase: three decaying tone bursts, starting after the taps' one-second fade-in.
python3 - out/demo-phrase.wav <<'PY'
import array, math, struct, sys
rate, seconds = 48000, 4.0
left = array.array('f', bytes(4 * int(rate * seconds)))
for start, hz in ((1.0, 440.0), (1.5, 660.0), (2.0, 880.0)):
    for i in range(int(0.08 * rate)):
        left[int(start * rate) + i] = 0.5 * math.exp(-i / (0.02 * rate)) * math.sin(2 * math.pi * hz * i / rate)
frames = array.array('f', (x for s in left for x in (s, s)))
data = frames.tobytes()
with open(sys.argv[1], 'wb') as f:
    f.write(b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVEfmt ')
    f.write(struct.pack('<IHHIIHH', 16, 3, 2, rate, rate * 8, 8, 32) + b'data' + struct.pack('<I', len(data)) + data)
PY

# Tap 1 at 250 ms panned left, tap 2 at 375 ms panned right, in Time mode.
"$render" --plugin "$plugin" --in out/demo-phrase.wav --out out/demo.wav \
  --set TimeMode=0 --set DelayT1=0.03125 --set PanTap1=0.2 \
  --set DelayT2=0.046875 --set ActTap2=1 --set PanTap2=0.8 2>/dev/null

# One line: peak, echoes (bursts in the output that were not in the phrase), length.
python3 - out/demo-phrase.wav out/demo.wav <<'PY'
import array, struct, sys
def read(path):
    d = open(path, 'rb').read()
    i, rate, data = 12, 0, b''
    while i + 8 <= len(d):
        cid, n = d[i:i + 4], struct.unpack('<I', d[i + 4:i + 8])[0]
        if cid == b'fmt ':
            rate = struct.unpack('<I', d[i + 12:i + 16])[0]
        if cid == b'data':
            data = d[i + 8:i + 8 + n]
        i += 8 + n + (n & 1)
    a = array.array('f'); a.frombytes(data)
    return rate, a
def onsets(a, rate):
    win, count, loud = rate // 100, 0, False
    for w in range(0, len(a) // 2 - win, win):
        level = max(abs(x) for x in a[2 * w:2 * (w + win)])
        if level > 0.02 and not loud:
            count += 1
        loud = level > 0.01
    return count
rate, phrase = read(sys.argv[1])
_, out = read(sys.argv[2])
print("demo: out/demo.wav %.2f s, peak %.3f, %d echoes of %d bursts" %
      (len(out) / 2 / rate, max(abs(x) for x in out), onsets(out, rate) - onsets(phrase, rate), onsets(phrase, rate)))
PY
