"""Checks every generated program against the rules the stored values must keep and against mistakes a
recipe can make (values between the steps of a choice, a post feedback the effect would switch off, a
loop that cannot decay, two programs with the same values). Any finding stops the generator."""

from program import BUFFER_SECONDS, MULTITAP, NOTES, TAPESTRINE, note_value

ZOOM_EXCEPTIONS = {66, 69, 80}  # these hold the graph range 0.5625 instead of a whole number
ZOOM_EXCEPTION_VALUE = 0.5625
MULTIFB_PROGRAM = 140
NOTE_VALUES = {note_value(n) for n in NOTES}
LOOP_LIMIT = 0.95  # the largest gain a recirculating path may have before its filter and drive

SWITCH_GLOBALS = ["kOnOff", "kSynchroMod", "kActiveMod", "kModeRev", "kTypeRev", "kActiveRev", "kTapTempoPad",
                  "kLinkPanFB", "kActiveFilterFB", "kActiveDrvFB", "kActiveFB", "kVARiationRev"]
SWITCH_TAP_FAMILIES = ["kAmtPostTap", "kPhaseFilter", "kActiveFilter", "kPrePostDrv", "kActiveDrv", "kActiveRev",
                       "kOnOffTap", "kLinkTap", "kTapToFB"]
SWITCHES = set(SWITCH_GLOBALS) | {f"{family}{t}" for family in SWITCH_TAP_FAMILIES for t in range(8)}


def check_ranges(p, problems):
    for param in p.params:
        e, v = param.enumerator, p.values[param.enumerator]
        where = f'{p.index} "{p.name}" {e}={v}'
        if v < 0:
            problems.append(f"{where}: negative")
        elif e == "kZoomDelay":
            if p.index in ZOOM_EXCEPTIONS:
                if v != ZOOM_EXCEPTION_VALUE:
                    problems.append(f"{where}: this program holds {ZOOM_EXCEPTION_VALUE}")
            elif v != int(v) or v > 18:
                problems.append(f"{where}: not a whole range 0..18")
        elif e == "kModeFB":
            if v not in (0, 1, 2) or (v == 2) != (p.index == MULTIFB_PROGRAM):
                problems.append(f"{where}: 0 or 1, and 2 in program {MULTIFB_PROGRAM} only")
        elif v > 1:
            problems.append(f"{where}: above 1")
        elif e in SWITCHES and v not in (0, 1):
            problems.append(f"{where}: a switch holds 0 or 1")
        elif e == "kCurrentNote" and v not in NOTE_VALUES:
            problems.append(f"{where}: not a note value")
        elif param.kind == "Choice" and e != "kCurrentNote" and abs(v * (param.steps - 1) - round(v * (param.steps - 1))) > 1e-5:
            problems.append(f"{where}: between two entries of the choice")
    if p.values["kOnOff"] != 1:
        problems.append(f'{p.index} "{p.name}": POWER is on in every program')


def check_routing(p, problems):
    """Only for designed programs: the fixed ones are taken as they stand."""
    v = p.values
    on = [t for t in range(8) if v[f"kOnOffTap{t}"]]
    tempo_mode = v["kTimeTempoSync"] > 0.25
    bpm = 320 * v["kCurrentTempo"] + 30
    bar = 240.0 / bpm
    for t in on:
        if t + 1 not in p.configured:
            problems.append(f'{p.index} "{p.name}": tap {t + 1} is on without being set up')
        seconds = v[f"kDelayTimeTap{t}"] * BUFFER_SECONDS
        if tempo_mode and seconds > int(BUFFER_SECONDS / bar) * bar + 1e-6:
            problems.append(f'{p.index} "{p.name}": tap {t + 1} is longer than the whole bars the line holds')
    for t in range(8):
        if v[f"kAmtPostTap{t}"] and v[f"kDelayTimeTap{t}"] < 0.0125:
            problems.append(f'{p.index} "{p.name}": tap {t + 1} too short for post feedback')
        if v[f"kTapToFB{t}"] and v[f"kAmtTap{t}"] == 0:
            problems.append(f'{p.index} "{p.name}": tap {t + 1} feeds back nothing')
    mode = v["kModeFB"]
    sends = [t for t in range(8) if v[f"kTapToFB{t}"]]
    if mode == MULTITAP and len(sends) > 1:
        problems.append(f'{p.index} "{p.name}": MULTITAP keeps one tap feeding the master loop')
    own = {t: v[f"kAmtTap{t}"] for t in sends} if mode != MULTITAP else {}
    if mode == TAPESTRINE and v["kActiveFB"]:
        selected = max(0, int(8 * max(v["kSelectFB"], 0.125)) - 1)
        own[selected] = own.get(selected, 0.0) + v["kGainFB"]
    if mode == MULTITAP and v["kActiveFB"] and sends:
        own[sends[0]] = v[f"kAmtTap{sends[0]}"] * v["kGainFB"]
    for t, gain in own.items():
        if gain > LOOP_LIMIT:
            problems.append(f'{p.index} "{p.name}": the loop through tap {t + 1} has gain {gain:.2f}')


def check_distinct(programs, problems):
    seen = {}
    for p in programs:
        if p.name == "*init":
            continue
        key = tuple(round(p.values[param.enumerator], 6) for param in p.params)
        if key in seen:
            problems.append(f'{p.index} "{p.name}" holds the same values as {seen[key]}')
        seen[key] = f'{p.index} "{p.name}"'
    defaults = tuple(round(param.default, 6) for param in programs[0].params)
    if defaults in seen:
        problems.append(f"{seen[defaults]} holds the defaults")


def check_fixed(p, count, values, problems):
    for key, value in values.items():
        if abs(p[key] - value) > 1e-9:
            problems.append(f'{p.index} "{p.name}": {key} is {p[key]}, fixed at {value}')
    changed = sum(1 for param in p.params if round(p.values[param.enumerator], 6) != round(param.default, 6))
    if changed != count:
        problems.append(f'{p.index} "{p.name}" changes {changed} values, fixed at {count}')

