#!/usr/bin/env python3
"""Renders factory programs through tapestrine-render, for listening and for comparing outputs.

    tools/factory/render_programs.py --render build/tools/tapestrine-render \\
        --plugin "build/plugin/VEK 417 Tapestrine.so" --out out/programs [--programs 2-9] [--in phrase.wav]

The host sees a single program, so a program of the bank is reached the way a host restores one:
the bank chunk, with its current-program field set, is loaded before the render
(program_chunks.py). For each program it writes NNN-impulse.wav (10 s with an impulse at
1.25 s, when the taps have faded in after the program was applied) and NNN-phrase.wav (the --in
file, or four tone bursts from 1.25 s in 10 s), and prints the program's name as the bank stores it
with the render tool's summary of each (peak and onsets). The renders run in a scratch settings
folder, so the user's settings stay untouched.
"""

import argparse
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True
from parameters import read_program_names  # noqa: E402
from program_chunks import RenderTool, program_range  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
PHRASE = "1.25@440,1.75@660,2.25@550,3.0@330"  # seconds@hz: four bursts after the taps' fade-in


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--render", required=True, help="the tapestrine-render tool")
    parser.add_argument("--plugin", required=True, help="the plug-in library")
    parser.add_argument("--out", required=True, type=Path, help="folder for the WAV files")
    parser.add_argument("--programs", default="0-258", type=program_range, help="N or N-M (default 0-258)")
    parser.add_argument("--in", dest="phrase", type=Path, help="a phrase (WAV) to play through each program")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    names = read_program_names(ROOT)

    with tempfile.TemporaryDirectory() as scratch:
        tool = RenderTool(args.render, args.plugin, scratch)
        renders = {
            "impulse": ["--impulse-at", "60000", "--length", "480000"],
            "phrase": ["--in", str(args.phrase)] if args.phrase else ["--tone-bursts", PHRASE, "--length", "480000"],
        }
        for n in args.programs:
            selected = tool.program_chunk(n)
            summaries = []
            for kind, source in renders.items():
                wav = args.out / f"{n:03d}-{kind}.wav"
                try:
                    out = tool.run("--load-chunk", str(selected), *source, "--out", str(wav), "--summary")
                except RuntimeError as error:
                    sys.exit(str(error))
                summary = next((line for line in out.splitlines() if line.startswith("summary:")), "summary: -")
                summaries.append(f"{kind} {summary[len('summary: '):]}")
            print(f"{n:3d} {names[n][:23]:23}  " + "  ".join(summaries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
