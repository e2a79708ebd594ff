#!/usr/bin/env python3
"""Checks that includes point down the house's layers.

Every source and header of a room may reach, through its quoted includes followed file by file,
only its own room and the rooms listed for it below. Following includes file by file is what makes
the check strong: the effect may include the preset system's effect base, but a header of the
preset system that pulls in the widget toolkit would carry the toolkit into the effect, and that
is reported. Rooms not listed (tools, tests, bench, fuzz) sit on top and are not checked.

    check_include_layers.py [ROOT]      exit 0: every arrow points down; 1: the arrows that do not
"""
import pathlib
import re
import sys

PLATFORM = {"platform/os", "platform/vst"}
# Each room and the rooms below it that it may reach. A subfolder that is a room of its own is
# listed before its parent, so that a file belongs to the longest room that holds it.
ALLOWED = {
    "parameters": set(),
    "platform/os": set(),
    "platform/vst": set(),
    "platform/aax": set(),
    "platform/gui": PLATFORM,
    "resources/generator": {"resources"},
    "resources": set(),
    "factory": {"parameters"},
    "effect/dsp": {"parameters", "platform/os"},
    "controls": PLATFORM | {"platform/gui", "resources", "parameters"},
    "preset": PLATFORM | {"platform/gui", "controls", "resources", "parameters", "factory"},
    "effect": PLATFORM | {"effect/dsp", "parameters", "preset", "factory"},
    "editor": PLATFORM | {"platform/gui", "controls", "resources", "parameters", "factory", "preset", "effect",
                          "effect/dsp"},
    "aax": PLATFORM | {"platform/aax", "parameters", "preset"},
    "plugin": PLATFORM | {"platform/gui", "controls", "resources", "parameters", "factory", "preset", "effect",
                          "effect/dsp", "editor"},
}
ROOMS = sorted(ALLOWED, key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def room_of(path):
    for room in ROOMS:
        if path == room or path.startswith(room + "/"):
            return room
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    direct = {}

    def includes_of(path):
        if path not in direct:
            file = root / path
            text = file.read_text(errors="replace") if file.is_file() else ""
            # Only includes named from the root ("room/file.h") are followed; system headers and
            # generated files are not the house's.
            direct[path] = [name for name in INCLUDE.findall(text) if (root / name).is_file()]
        return direct[path]

    faults = []
    for room in ROOMS:
        folder = root / room
        if not folder.is_dir():
            continue
        for file in sorted(folder.rglob("*")):
            if file.suffix not in (".h", ".cpp") or room_of(file.relative_to(root).as_posix()) != room:
                continue
            start = file.relative_to(root).as_posix()
            # Depth first over the include graph, remembering how each header was reached.
            seen = {start: None}
            stack = [start]
            while stack:
                current = stack.pop()
                for name in includes_of(current):
                    if name in seen:
                        continue
                    seen[name] = current
                    target = room_of(name)
                    if target is not None and target != room and target not in ALLOWED[room]:
                        chain = [name]
                        while seen[chain[-1]] is not None:
                            chain.append(seen[chain[-1]])
                        faults.append(f"{room} reaches {target}: " + " <- ".join(chain))
                        continue
                    stack.append(name)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} upward include(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
