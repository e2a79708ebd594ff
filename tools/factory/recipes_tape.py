"""Multi-head tape echoes, programs 152-258, named "<P|C><family><nn>-<machine>[-H<heads>-FB<head>]".

Head h of a machine plays back at h times its head spacing, so head h is tap h at h * spacing ms. The
heads in the name are the taps switched on; the feedback head (FB; the last head when the name gives
no number, all four heads of a machine without a head list) is the tap whose raw signal goes round the
master feedback module back onto the tape, whether that head is heard or not. The loop darkens and
saturates each pass like tape. P..00 is the family's parent; each C..nn is the parent with the
variations CHILDREN lists for it, in order.
"""

import re
from dataclasses import dataclass, replace

NAME = re.compile(r"^([PC])([A-Z])(\d\d)-(Binson|VOX-LT|Mz-304|Roland301|Mz-Em1|Mz-Em2)(?:-H([\d-]+)-FB(\d?))?$")


@dataclass(frozen=True)
class Tape:
    heads: int  # playback heads on the machine
    spacing: float  # ms between neighbouring heads
    gain: float  # master loop gain (intensity)
    loop_hz: float  # the loop's low-pass: the tape's tone
    head_hz: float  # each head's low-pass
    drive: float  # saturation of each head (0 off)
    loop_drive: float  # saturation inside the loop (0 off)
    loop_filter: str = "SVFLP"
    loop_reso: float = 0.1
    spread: float = 0.05  # heads' pans around the centre
    side: float = 0.3  # stereo width of each head: machines are nearly mono
    swap: bool = False  # repeats change sides
    reverb: str = ""  # "", "spring" or "plate"
    wobble: float = 0.0  # LFO depth on the head filters: wow in the tone
    wobble_wave: str = "tri"
    mix: float = 0.4


MACHINES = {
    "Binson": Tape(heads=4, spacing=85, gain=0.5, loop_hz=2800, head_hz=5000, drive=0.3, loop_drive=0.35),
    "VOX-LT": Tape(heads=6, spacing=62, gain=0.5, loop_hz=3500, head_hz=6000, drive=0.25, loop_drive=0.3),
    "Mz-304": Tape(heads=6, spacing=55, gain=0.55, loop_hz=3200, head_hz=5500, drive=0.3, loop_drive=0.35),
    "Roland301": Tape(heads=5, spacing=68, gain=0.5, loop_hz=4500, head_hz=7000, drive=0.2, loop_drive=0.3,
                      reverb="spring"),
    "Mz-Em1": Tape(heads=4, spacing=90, gain=0.5, loop_hz=2500, head_hz=4500, drive=0.35, loop_drive=0.4),
    "Mz-Em2": Tape(heads=4, spacing=110, gain=0.55, loop_hz=3800, head_hz=6000, drive=0.3, loop_drive=0.35),
}

VARIATIONS = {
    "swell": lambda t: replace(t, gain=min(0.8, t.gain + 0.15)),
    "fast": lambda t: replace(t, spacing=t.spacing * 0.6),
    "slow": lambda t: replace(t, spacing=t.spacing * 1.6),
    "dark": lambda t: replace(t, loop_hz=t.loop_hz * 0.5, head_hz=t.head_hz * 0.6),
    "bright": lambda t: replace(t, loop_hz=t.loop_hz * 1.8, head_hz=t.head_hz * 1.6),
    "spring": lambda t: replace(t, reverb="spring"),
    "plate": lambda t: replace(t, reverb="plate"),
    "hot": lambda t: replace(t, drive=t.drive + 0.2, loop_drive=0.5),
    "clean": lambda t: replace(t, drive=0.0, loop_drive=0.0),
    "wide": lambda t: replace(t, spread=0.4, side=1.0),
    "bounce": lambda t: replace(t, spread=0.45, side=0.0, swap=True),
    "wobble": lambda t: replace(t, wobble=0.25),
    "flutter": lambda t: replace(t, wobble=0.15, wobble_wave="rnd"),
    "worn": lambda t: replace(t, loop_filter="SVFBP", loop_reso=0.2, loop_hz=t.loop_hz * 0.5),
    "edge": lambda t: replace(t, gain=0.75, loop_drive=0.55),
    "wet": lambda t: replace(t, mix=0.55),
}

# Each family's children in order: child nn is the parent with the nn-th entry's variations.
CHILDREN = {
    "B": [("swell", "spring")],
    "D": ["swell", "fast", "slow", "dark", "bright", "spring", "hot", "wide", "bounce"],
    "E": ["swell", "fast", "slow", "dark", "bright", "spring", "plate", "hot", "clean", "wide", "bounce", "wobble",
          "edge", ("worn", "flutter")],
    "F": [("slow", "spring")],
    "G": [("bounce", "swell")],
    "H": ["swell", "fast", "slow", "dark", "bright", "spring", "plate", "hot", "clean", "wide", "bounce", "flutter",
          "edge", ("slow", "dark", "wet")],
    "J": ["swell", ("dark", "wet"), ("fast", "wobble")],
    "K": [("slow", "spring"), ("fast", "hot")],
    "L": [("wide", "plate")],
    "M": [("edge", "dark")],
    "N": [("bounce", "spring")],
    "P": [("swell", "dark"), ("fast", "wide")],
    "Q": [("slow", "wobble")],
    "R": ["swell", "fast", "slow", "dark", "bright", "spring", "plate", "hot", "clean", "wide", "bounce", "wobble",
          "edge", ("worn", "spring")],
    "S": ["swell", "fast", "slow", "dark", "bright", "spring", "plate", "hot", "clean", "wide", "bounce", "flutter",
          "edge", ("fast", "bounce", "plate")],
    "U": ["swell", "fast", "slow", "dark", "bright", "spring", "hot", "wide", ("worn", "wobble")],
}


def is_head_layout(name):
    return NAME.match(name) is not None


def layout(name):
    """(heads heard, feedback head, machine, family letter, child number) from the name."""
    kind, family, number, machine, heads, fb = NAME.match(name).groups()
    tape = MACHINES[machine]
    heard = [int(h) for h in heads.split("-")] if heads else list(range(1, tape.heads + 1))
    feedback = int(fb) if fb else max(heard)
    return heard, feedback, machine, family, int(number) if kind == "C" else 0


def settings(name):
    heard, feedback, machine, family, child = layout(name)
    tape = MACHINES[machine]
    if child:
        variation = CHILDREN[family][child - 1]
        for v in (variation,) if isinstance(variation, str) else variation:
            tape = VARIATIONS[v](tape)
    return tape, heard, feedback


def build(p, name, names):
    tape, heard, feedback = settings(name)
    family = NAME.match(name).group(2)
    children = sum(1 for n in names if NAME.match(n) and NAME.match(n).group(1, 2) == ("C", family))
    if children != len(CHILDREN.get(family, [])):
        raise SystemExit(f"family {family} has {children} children in the bank and {len(CHILDREN.get(family, []))} here")
    p.time().wet(tape.mix)
    p.taps_off(*(set(range(1, 9)) - set(heard)))
    for i, head in enumerate(sorted(set(heard) | {feedback})):
        on = head in heard
        side_of = sorted(heard).index(head) if on else i  # heard heads alternate left and right
        pan = 0.5 + (tape.spread if side_of % 2 else -tape.spread)
        p.tap(head, head * tape.spacing, -3 - 1.0 * i, pan, side=tape.side, on=on)
        if on:
            p.filter(head, "LPF", tape.head_hz, q=0.8, depth=tape.wobble, phase_b=i % 2 == 1)
            if tape.drive:
                p.drive(head, tape.drive)
            if tape.reverb:
                p.send(head, 0.35)
    p.master(feedback, tape.gain, swap=tape.swap)
    p.master_filter(tape.loop_filter, tape.loop_hz, reso=tape.loop_reso)
    if tape.loop_drive:
        p.master_drive(tape.loop_drive)
    if tape.wobble:
        p.lfo(0.7 if tape.wobble_wave == "tri" else 3.0, tape.wobble_wave, phase_deg=45)
    if tape.reverb:
        p.reverb(tape.reverb, refined=tape.reverb == "plate", damp=0.55, amount=0.45)
    return p
