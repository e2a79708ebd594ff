#!/usr/bin/env python3
"""Plays every factory program through the built plug-in and checks that what a host hears dies away
and stays within bounds.

    tools/factory/check_renders.py --render build/tools/tapestrine-render \\
        --plugin "build/plugin/VEK 417 Tapestrine.so" [--programs 50-60] [--jobs 4] [--verbose]

Each program plays one 48 kHz render, which holds three probes in turn once the program's levels have
settled:

  impulse  a full-scale impulse, then 20 s of silence
  burst    a full-scale impulse and 0.1 s of noise at +-0.25, then 20 s of silence
  noise    2 s of noise at +-0.25 (for the peak: a loop that only an ongoing sound drives past
           unity shows there)

A program passes when the last four seconds of each silence stay below -60 dBFS and nothing of the
render peaks above +6 dBFS. Four seconds, not one: a loop whose gain an LFO lifts past unity for part
of its cycle dies down and swells again, and may lie quiet for a second. The loop-gain check of the
generator (checks.py) cannot see a resonant feedback filter or a drive lifting a loop past unity;
this one hears it.

Programs whose name promises a sound that never stops are exempt by name (EXEMPT, with the reason);
they are still rendered and what was measured is printed. Before the programs, a control render (a
loud loop that cannot decay) must fail every limit, so that a measurement which hears nothing cannot
pass the bank. Exits 1 when a program fails, 2 when the control passes.
"""

import argparse
import math
import os
import re
import struct
import sys
import tempfile
import time
from array import array
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True
from parameters import read_program_names  # noqa: E402
from program_chunks import RenderTool, program_range  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
RATE = 48000
SETTLED_FRAME = 12000  # 0.25 s: levels and pans have glided to the program's values
SILENCE_FRAMES = 20 * RATE
BURST_NOISE_FRAMES = RATE // 10
NOISE_FRAMES = 2 * RATE
NOISE_PEAK = 0.25
TAIL_FRAMES = 4 * RATE
TAIL_LIMIT_DB = -60.0
PEAK_LIMIT_DB = 6.0

# Programs that are meant to sound for ever, by the name the bank stores, with the reason.
EXEMPT = {}

# Program 0 with tap 1 at 100 ms, +12 dB, repeating itself at full strength: it sounds for ever, loud.
CONTROL_PROGRAM = 0
CONTROL_SETTINGS = ["TimeMode=0", "DelayT1=0.0125", "GainT1=1", "TAPtoFB1=1", "AmtFBT1=1"]


def db(level):
    if math.isnan(level):
        return level  # fails every limit
    return 20 * math.log10(level) if level > 0 else -math.inf


class Probes:
    """The input of every render (both channels alike) and where each silence's measured end lies."""

    def __init__(self):
        self.frames = array("f")
        self.tails = {}  # probe name: first frame of its silence's measured end
        self.frames.extend(array("f", bytes(4 * SETTLED_FRAME)))
        self._noise_state = 0x2545F491  # the same noise every run
        self._silent("impulse", [1.0])
        self._silent("burst", [1.0] + self._noise(BURST_NOISE_FRAMES))
        self.frames.extend(self._noise(NOISE_FRAMES))

    def _silent(self, name, sound):
        self.frames.extend(sound)
        self.frames.extend(array("f", bytes(4 * SILENCE_FRAMES)))
        self.tails[name] = len(self.frames) - TAIL_FRAMES

    def _noise(self, count):
        out = []
        for _ in range(count):
            self._noise_state = (self._noise_state * 1664525 + 1013904223) & 0xFFFFFFFF
            out.append(((self._noise_state >> 8) / 16777216.0 * 2 - 1) * NOISE_PEAK)
        return out


def write_float_wav(path, mono):
    """A stereo 32-bit float WAV at RATE with `mono` in both channels."""
    stereo = array("f", bytes(8 * len(mono)))
    stereo[0::2] = mono
    stereo[1::2] = mono
    if sys.byteorder != "little":
        stereo.byteswap()
    data = stereo.tobytes()
    fmt = struct.pack("<HHIIHH", 3, 2, RATE, RATE * 8, 8, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read_float_wav_frames(path, first, count):
    """Frames first .. first + count of a stereo 32-bit float WAV, interleaved (other chunks skipped)."""
    with open(path, "rb") as f:
        head = f.read(12)
        if head[:4] != b"RIFF" or head[8:12] != b"WAVE":
            raise RuntimeError(f"{path}: not a WAV file")
        fmt = None
        while True:
            chunk = f.read(8)
            if len(chunk) < 8:
                raise RuntimeError(f"{path}: no audio data")
            kind, size = chunk[:4], struct.unpack("<I", chunk[4:])[0]
            if kind == b"data":
                break
            body = f.read(size + (size & 1))
            if kind == b"fmt ":
                fmt = struct.unpack_from("<HHIIHH", body)
        if fmt is None or fmt[0] not in (3, 0xFFFE) or fmt[1] != 2 or fmt[5] != 32:
            raise RuntimeError(f"{path}: not a stereo 32-bit float WAV")
        if (first + count) * 8 > size:
            raise RuntimeError(f"{path}: shorter than the probes")
        f.seek(first * 8, os.SEEK_CUR)
        samples = array("f")
        samples.frombytes(f.read(count * 8))
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def peak(samples):
    return max(max(samples, default=0.0), -min(samples, default=0.0))


class Measure:
    """What one render gave: the peak of the whole of it and of each silence's measured end, in dBFS."""

    def __init__(self, peak_db, tails_db):
        self.peak_db = peak_db
        self.tails_db = tails_db

    def faults(self):
        found = [f"{probe}: {level:.1f} dBFS at the end of 20 s" for probe, level in self.tails_db.items()
                 if not level < TAIL_LIMIT_DB]  # a NaN fails too
        if not self.peak_db <= PEAK_LIMIT_DB:
            found.append(f"peaks at {self.peak_db:+.1f} dBFS")
        return found

    def __str__(self):
        tails = ", ".join(f"{probe} {level:.1f}" for probe, level in self.tails_db.items())
        return f"peak {self.peak_db:+.1f} dBFS, at the end of 20 s: {tails} dBFS"


_SUMMARY_PEAK = re.compile(r"^summary: .* peak=(\S+) ", re.MULTILINE)


def check_program(tool, program, probes, probes_wav, settings=()):
    wav = tool.scratch / f"{program:03d}{'-control' if settings else ''}.wav"
    changes = [option for setting in settings for option in ("--set", setting)]
    out = tool.run("--load-chunk", str(tool.program_chunk(program)), *changes, "--in", str(probes_wav),
                   "--out", str(wav), "--summary")
    found = _SUMMARY_PEAK.search(out)
    if not found:
        raise RuntimeError(f"tapestrine-render gave no summary for program {program}")
    tails = {}
    for probe, first in probes.tails.items():
        samples = read_float_wav_frames(wav, first, TAIL_FRAMES)
        tails[probe] = db(peak(samples)) if math.isfinite(sum(samples)) else math.nan
    wav.unlink()
    return Measure(db(float(found.group(1))), tails)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--render", required=True, help="the tapestrine-render tool")
    parser.add_argument("--plugin", required=True, help="the plug-in library")
    parser.add_argument("--programs", default="0-258", type=program_range, help="N or N-M (default 0-258)")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="renders at once")
    parser.add_argument("--verbose", action="store_true", help="print every program's measures")
    args = parser.parse_args()
    names = read_program_names(ROOT)
    if args.programs.start < 0 or args.programs.stop > len(names) or not args.programs:
        sys.exit(f"--programs: the bank holds programs 0-{len(names) - 1}")
    stored = {n: names[n][:23] for n in args.programs}  # the bank stores 23 characters
    unknown = set(EXEMPT) - {name[:23] for name in names}
    if unknown:
        sys.exit(f"exempt programs not in the bank: {sorted(unknown)}")

    try:
        return check_bank(args, stored)
    except RuntimeError as error:
        print(error)
        return 1


def check_bank(args, stored):
    start = time.monotonic()
    failing, exempt = [], []
    with tempfile.TemporaryDirectory() as scratch:
        tool = RenderTool(args.render, args.plugin, scratch)
        tool.program_chunk(0)  # saves the bank once, before the renders run at once
        probes = Probes()
        probes_wav = Path(scratch) / "probes.wav"
        write_float_wav(probes_wav, probes.frames)
        control = check_program(tool, CONTROL_PROGRAM, probes, probes_wav, CONTROL_SETTINGS)
        if len(control.faults()) != len(probes.tails) + 1:
            print(f"the control render, a loud loop that never decays, gave {control}: the measurement is broken")
            return 2
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            results = pool.map(lambda n: (n, check_program(tool, n, probes, probes_wav)), args.programs)
            for n, measure in results:
                faults = measure.faults()
                if faults and stored[n] in EXEMPT:
                    exempt.append(n)
                    print(f'{n:3d} "{stored[n]}": {measure}; exempt: {EXEMPT[stored[n]]}')
                elif faults:
                    failing.append(n)
                    print(f'{n:3d} "{stored[n]}": ' + "; ".join(faults))
                elif args.verbose:
                    print(f'{n:3d} "{stored[n]}": {measure}')
    seconds = time.monotonic() - start
    print(f"{len(args.programs)} programs in {seconds:.1f} s with {args.jobs} renders at once: "
          f"{len(failing)} failing, {len(exempt)} exempt")
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main())
