"""The effect's host parameters and the factory program names, read from the C++ sources that own them.

parameters/parameter_list.h holds the one parameter table (enumerator, host name, default, kind, steps);
factory/factory_program_names.cpp holds the 259 program names in bank order. The generator reads
both instead of keeping copies, so a change there reaches the recipes (or stops them loudly).
"""

import re
from dataclasses import dataclass
from pathlib import Path

TAP_COUNT = 8

_ROW = re.compile(r'X\((k\w+), "([^"]*)", "[^"]*", ([-0-9.]+)f, (\w+), (\d+)\)')
_FAMILY = re.compile(r'TAPESTRINE_TAP_FAMILY\(X, (k\w+), "([^"]*)", "[^"]*", ([-0-9.]+)f, (\w+), (\d+)\)')
_NAME = re.compile(r'^\s*"((?:[^"\\]|\\.)*)",\s*// (\d+)$')


@dataclass(frozen=True)
class Parameter:
    index: int
    enumerator: str  # kDelayTimeTap0
    name: str  # DelayT1, as the host shows it
    default: float
    kind: str  # Switch, SwitchNonZero, Level, Balance, Choice, Raw
    steps: int


def read_parameters(root: Path) -> list:
    text = (root / "parameters/parameter_list.h").read_text()
    body = text[text.index("#define TAPESTRINE_HOST_PARAMETERS(X)") : text.index("#define TAPESTRINE_RUN8")]
    rows = []
    for line in body.splitlines():
        family = _FAMILY.search(line)
        if family:
            enum, name, default, kind, steps = family.groups()
            for tap in range(TAP_COUNT):
                rows.append((f"{enum}{tap}", f"{name}{tap + 1}", float(default), kind, int(steps)))
            continue
        row = _ROW.search(line)
        if row:
            enum, name, default, kind, steps = row.groups()
            rows.append((enum, name, float(default), kind, int(steps)))
    params = [Parameter(i, *row) for i, row in enumerate(rows)]
    if len(params) != 216:
        raise SystemExit(f"parameter_list.h: expected 216 host parameters, read {len(params)}")
    return params


def read_program_names(root: Path) -> list:
    names = []
    for line in (root / "factory/factory_program_names.cpp").read_text().splitlines():
        match = _NAME.match(line)
        if match:
            name, index = match.group(1).replace('\\"', '"'), int(match.group(2))
            if index != len(names):
                raise SystemExit(f"factory_program_names.cpp: name {index} out of order")
            names.append(name)
    if len(names) != 259:
        raise SystemExit(f"factory_program_names.cpp: expected 259 names, read {len(names)}")
    return names
