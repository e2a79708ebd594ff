"""Plays one program of the factory bank through tapestrine-render, which shows a host a single program.

A program of the bank is reached the way a host restores one: the bank chunk is saved once, its
current-program field is set to the program, and that chunk is loaded before the render. The tool
runs in a scratch settings folder, so the user's settings (default bank, MIDI map) stay untouched
and cannot change what is heard.
"""

import struct
import subprocess
from pathlib import Path

CHUNK_HEAD = 8  # host chunk: format version and unique ID, then the bank blob
CURRENT_PROGRAM = CHUNK_HEAD + 17  # the bank blob header's current-program field


class RenderTool:
    """tapestrine-render with one plug-in, run in `scratch` (a folder the caller owns)."""

    def __init__(self, render, plugin, scratch):
        self.render = str(render)
        self.plugin = str(plugin)
        self.scratch = Path(scratch)
        self.env = {"XDG_CONFIG_HOME": str(scratch), "HOME": str(scratch), "PATH": "/usr/bin:/bin"}
        self._bank = None

    def run(self, *options):
        """The tool's standard output; a failing run raises RuntimeError with its message."""
        run = subprocess.run([self.render, "--plugin", self.plugin, *options], env=self.env,
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"tapestrine-render {' '.join(options)}: {run.stderr.strip()}")
        return run.stdout

    def program_chunk(self, program):
        """A chunk file that selects `program` of the factory bank when loaded."""
        if self._bank is None:
            bank = self.scratch / "bank.chunk"
            self.run("--save-chunk", str(bank))
            self._bank = bytes(bank.read_bytes())
        chunk = bytearray(self._bank)
        struct.pack_into("<I", chunk, CURRENT_PROGRAM, program)
        path = self.scratch / f"program-{program:03d}.chunk"
        path.write_bytes(chunk)
        return path


def program_range(text):
    """N or N-M, for a --programs option."""
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)
