"""Rhythmic delays: plain echoes, ping-pongs, patterns that move around the stereo field, grooves.

Rows are (at, gain_db, pan): `at` in note units of the program's note (milliseconds when no tempo is
given). Tones are per-tap filters (kind, hz, q, gain_db). `repeat` is a tap repeating itself
(tap, amount); `loop` sends the raw signal of one tap round the master feedback module, so the whole
pattern comes back (tap, gain, optional master filter (kind, hz, reso)).
"""


def tone(p, n, shape):
    kind, hz, *rest = shape
    q = rest[0] if rest else 0.707
    gain_db = rest[1] if len(rest) > 1 else 0.0
    p.filter(n, kind, hz, q=q, gain_db=gain_db)


def echo(p, rows, bpm=None, note="16", tones=(), repeat=None, loop=None, space=None, mix=0.4, side=1.0, sync=False):
    """The general rhythmic delay: a few taps, their colours, one way of repeating, a little room."""
    if bpm:
        p.tempo(bpm, note, sync)
    else:
        p.time()
    p.wet(mix)
    for n, (at, gain, pan) in enumerate(rows, 1):
        p.tap(n, at, gain, pan, side=side)
    for n, shape in enumerate(tones, 1):
        if shape:
            tone(p, n, shape)
    if repeat:
        tap, amount = repeat
        p.feedback(tap, amount, post=p.delay_seconds(tap) >= 0.1 and bool(p[f"kActiveFilter{tap - 1}"]))
    if loop:
        tap, gain, *master_filter = loop
        p.master(tap, gain)
        if master_filter:
            p.master_filter(*master_filter[0])
    if space:
        send, damp = space
        p.reverb("plate", refined=True, damp=damp, amount=0.45)
        for n in range(1, len(rows) + 1):
            p.send(n, send)
    return p


def pingpong(p, bpm, note, step, count=2, repeat=0.45, right_first=False, tones=(), side=0.0, mix=0.45, swap=False):
    """Taps `step` units apart, hard left and right in turn, summed to mono first (side 0) so each repeat
    is a point; the master loop takes the last one, so the bounce carries on past the last tap."""
    rows = [(step * n, -1.5 * (n - 1), float((n + right_first) % 2 == 0)) for n in range(1, count + 1)]
    echo(p, rows, bpm, note, tones=tones, loop=(count, repeat), mix=mix, side=side)
    if swap:
        p.set(kPanLFB=1.0, kPanRFB=0.0)
    return p


def step_rows(count, step, first_gain, gain_step, pans):
    return [(step * n, first_gain - gain_step * (n - 1), pans[(n - 1) % len(pans)]) for n in range(1, count + 1)]


NAMED = {
    # echoes
    "3-Way Call": lambda p: echo(p, [(2, -4, 0.1), (4, -6, 0.9), (6, -8, 0.5)], 110, "8",
                                 tones=[("BPF", 900, 1.5), ("BPF", 1500, 1.5), ("BPF", 2400, 1.5)],
                                 loop=(3, 0.38, ("SVFBP", 1500, 0.2))),
    "Follow Me": lambda p: echo(p, [(3, -3, 0.35), (4, -6, 0.65)], 100, "16",
                                tones=[("LPF", 4000), ("HPF", 300)], repeat=(1, 0.3)),
    "Repeat After Me": lambda p: echo(p, [(4, -2, 0.5)], 100, "4", tones=[("LPF", 5000)], repeat=(1, 0.5),
                                      space=(0.15, 0.5)),
    "Simple Delay": lambda p: echo(p, [(350, -3, 0.5)], repeat=(1, 0.4), mix=0.35),
    "4th Note Ekoz": lambda p: echo(p, [(1, -3, 0.3), (2, -6, 0.7)], 120, "4", loop=(2, 0.45, ("SVFLP", 3500, 0.1))),
    "Stereo Tap Dly": lambda p: echo(p, [(2, -3, 0.0), (3, -3, 1.0)], 120, "16", side=0.0, mix=0.45)
    .feedback(1, 0.35).feedback(2, 0.3),
    "Tap Tempo Reverb": lambda p: echo(p, [(2, -4, 0.4), (3, -6, 0.6)], 120, "8", tones=[None, ("LPF", 5000)],
                                       repeat=(2, 0.35), space=(0.5, 0.6), mix=0.45).set(kTapTempoPad=1),
    "8th Echo": lambda p: echo(p, [(1, -3, 0.5)], 120, "8", tones=[("LPF", 4500)], repeat=(1, 0.45)),
    "Triplet Tap": lambda p: echo(p, [(1, -3, 0.15), (2, -5, 0.85), (3, -7, 0.5)], 120, "8T", loop=(3, 0.35)),
    "Answer": lambda p: echo(p, [(4, -3, 0.85), (8, -7, 0.15)], 96, "4", tones=[("HPF", 400), ("LPF", 2000)], mix=0.4),
    "Remainder": lambda p: echo(p, [(1400, -10, 0.5)], tones=[("LPF", 2500)], repeat=(1, 0.25), space=(0.4, 0.6),
                                mix=0.3),
    "Power repeat": lambda p: echo(p, [(1, 0, 0.5)], 128, "8", tones=[("LSHB", 150, 0.707, 4)], repeat=(1, 0.6),
                                   mix=0.45).drive(1, 0.45),
    "long long time ago...": lambda p: echo(p, [(2600, -5, 0.4), (5200, -8, 0.6)], tones=[("LPF", 1800), ("LPF", 1500)],
                                            repeat=(2, 0.4), mix=0.35).drive(1, 0.35).drive(2, 0.35),
    "Repeat it back": lambda p: echo(p, [(8, 0, 0.5)], 120, "4", repeat=(1, 0.15), mix=0.45),
    "Could Be": lambda p: echo(p, [(3, -4, 0.4), (6, -8, 0.6)], 90, "8", tones=[None, ("LPF", 3500)],
                               repeat=(2, 0.3), space=(0.3, 0.5), mix=0.35),
    "Far Away": lambda p: echo(p, [(900, -8, 0.35), (1850, -11, 0.65)], tones=[("LPF", 1200), ("LPF", 900)],
                               loop=(2, 0.45, ("SVFLP", 1500, 0.0)), space=(0.6, 0.8)),
    "Rolling Echo": lambda p: echo(p, [(1, -4, 0.2), (2, -6, 0.8), (3, -8, 0.35), (4, -10, 0.65)], 112, "8T",
                                   loop=(4, 0.45, ("SVFLP", 2800, 0.1))),
    "Tapper": lambda p: echo(p, [(3, -3, 0.2), (6, -5, 0.8), (10, -7, 0.35), (12, -9, 0.65)], 120, "16",
                             loop=(4, 0.3)),
    "Singing Triplets": lambda p: echo(p, step_rows(6, 1, -6, 1, [0.2, 0.8, 0.5]), 100, "8T",
                                       tones=[("PEAK", hz, 6, 9) for hz in (880, 1100, 1320, 1760, 2200, 2640)],
                                       loop=(6, 0.35)),
    "Echoic Voice": lambda p: echo(p, [(3, -5, 0.35), (4, -7, 0.65)], 96, "16", tones=[("HPF", 250), ("LPF", 4500)],
                                   repeat=(2, 0.35), space=(0.35, 0.55), mix=0.35),
    "Multi Vocal Taps": lambda p: echo(p, [(2, -6, 0.1), (3, -7, 0.9), (4, -8, 0.3), (6, -10, 0.7), (8, -12, 0.5)],
                                       96, "16", tones=[("HPF", 200)] * 5, loop=(5, 0.3), space=(0.3, 0.55)),
    "Chord Stabs": lambda p: echo(p, [(3, -4, 0.3), (6, -6, 0.7), (10, -9, 0.5)], 120, "16",
                                  tones=[("HPF", 300)] * 3, loop=(3, 0.35, ("SVFLP", 4000, 0.1)), space=(0.35, 0.6),
                                  mix=0.45),
    "Dense Lead": lambda p: echo(p, [(14, -6, 0.2), (21, -6, 0.8), (375, -6, 0.35), (500, -8, 0.65), (750, -10, 0.5)],
                                 tones=[None, None, ("LPF", 5000)], loop=(5, 0.35), space=(0.35, 0.6), mix=0.45),
    "Rich Solo": lambda p: echo(p, [(12, -8, 0.15), (19, -8, 0.85), (430, -5, 0.5)], tones=[None, None, ("LPF", 4500)],
                                repeat=(3, 0.4), space=(0.4, 0.65)),
    "Delay + Stereo Spread": lambda p: echo(p, [(11, -4, 0.0), (17, -4, 1.0), (380, -5, 0.5)],
                                            tones=[None, None, ("LPF", 5000)], repeat=(3, 0.35), mix=0.45),
    # ping-pongs
    "ReBound": lambda p: pingpong(p, 120, "16", 3, repeat=0.5, tones=[("LPF", 5000)] * 2),
    "Simple Ping Pong": lambda p: pingpong(p, 120, "8", 1, repeat=0.45),
    "The Edge Panner": lambda p: pingpong(p, 120, "16", 2, count=4, repeat=0.3, side=2.0,
                                          tones=[("HSHB", 4000, 0.707, 4)] * 4),
    "The Edge Panner 2": lambda p: pingpong(p, 120, "16T", 2, count=4, repeat=0.35, side=2.0,
                                            tones=[("HPF", 400)] * 4),
    "Right Lefter": lambda p: pingpong(p, 116, "16", 3, repeat=0.45, right_first=True),
    "Chinese pingpong": lambda p: pingpong(p, 132, "16", 2, repeat=0.5, tones=[("BPF", 2200, 2.0)] * 2)
    .drive(1, 0.35).drive(2, 0.35),
    "Curious pingpong": lambda p: echo(p, [(3, -3, 0.0), (5, -5, 1.0), (8, -6, 0.0), (11, -8, 1.0)], 118, "16",
                                       tones=[("BPF", 800, 2), ("HPF", 1500), ("LPF", 2000), ("PEAK", 3000, 3, 8)],
                                       loop=(4, 0.4), side=0.0).set(kPanLFB=1.0, kPanRFB=0.0),
    "Kangaroo": lambda p: echo(p, [(2, -3, 0.0), (3, -5, 1.0), (6, -5, 0.1), (7, -7, 0.9), (10, -8, 0.2), (11, -10, 0.8)],
                               126, "16", tones=[("HPF", 350)] * 6, loop=(6, 0.3), side=0.0),
    "LLLL-RRRR": lambda p: echo(p, step_rows(4, 2, -3, 1.5, [0.0]) + [(2 * n, -9 - 1.5 * (n - 5), 1.0) for n in range(5, 9)],
                                120, "16", loop=(8, 0.3), side=0.0),
    # movement
    "Bouncing of the Walls": lambda p: echo(p, [(ms, -2 - 2 * i, (0.1, 0.9)[i % 2]) for i, ms in enumerate(
        [320, 560, 740, 875, 976, 1052, 1109, 1152])], tones=[("LPF", 6000)] * 8, side=0.0, mix=0.45),
    "Boomerang": lambda p: echo(p, [(2 * n, g, pan) for n, g, pan in zip(
        range(1, 9), [-3, -6, -9, -12, -12, -9, -6, -3], [0.0, 0.25, 0.5, 0.75, 1.0, 0.75, 0.5, 0.25])],
        110, "16", tones=[("LPF", hz) for hz in (9000, 5000, 3000, 2000, 2000, 3000, 5000, 9000)], side=0.0),
    "Around Your Head": lambda p: echo(p, [(n, -4 - 0.5 * n, pan) for n, pan in zip(
        range(1, 9), [0.5, 0.85, 1.0, 0.85, 0.5, 0.15, 0.0, 0.15])], 100, "16",
        tones=[None, None, ("LPF", 4000), ("LPF", 2500), ("LPF", 2000), ("LPF", 2500), ("LPF", 4000), None],
        loop=(8, 0.35), side=0.0).set(kWidthTap3=0.125, kWidthTap4=0.125, kWidthTap5=0.125),
    "Connected": lambda p: echo(p, step_rows(8, 1, -8, 0.5, [0.3, 0.7]), 120, "8", mix=0.4).link(*range(1, 9)),
    "Step by step": lambda p: echo(p, step_rows(8, 2, -2, 1.0, [0.4, 0.6]), 110, "16",
                                   tones=[("BPF", hz, 5) for hz in (300, 400, 500, 600, 800, 1000, 1200, 1600)]),
    # grooves
    "Head Hunters": lambda p: echo(p, [(3, -3, 0.3), (6, -4, 0.7), (10, -6, 0.4), (14, -8, 0.6)], 100, "16",
                                   tones=[("BPF", 700, 2), ("BPF", 1200, 2)] * 2, loop=(4, 0.35))
    .drive(1, 0.4).drive(2, 0.4).drive(3, 0.4).drive(4, 0.4),
    "Pop goes the Weasel": lambda p: echo(p, [(2, -3, 0.3), (3, -5, 0.7), (5, -6, 0.3), (6, -8, 0.7)], 116, "8T",
                                          tones=[("HPF", 600)] * 4, loop=(4, 0.3)),
    "TikiTiki": lambda p: echo(p, [(1, -4, 0.1), (2, -5, 0.9), (3, -6, 0.2), (5, -6, 0.8), (6, -8, 0.3), (7, -9, 0.7)],
                               124, "32", tones=[("HPF", 2500, 1.2)] * 6, loop=(6, 0.3)),
    "Nice Groove": lambda p: echo(p, [(3, -3, 0.3), (6, -5, 0.7), (7, -7, 0.4), (10, -8, 0.6)], 98, "16",
                                  tones=[("LPF", 3500)] * 4, loop=(4, 0.35)),
    "Colored Groove": lambda p: echo(p, [(2, -3, 0.25), (3, -5, 0.75), (6, -6, 0.4), (7, -8, 0.6)], 104, "16",
                                     tones=[("LPF", 1000), ("BPF", 1600, 2), ("HPF", 2500), ("PEAK", 3000, 2, 8)],
                                     loop=(4, 0.35)),
    "Modulating Groove": lambda p: echo(p, [(3, -3, 0.3), (5, -5, 0.7), (6, -6, 0.4), (8, -8, 0.6)], 108, "16",
                                        tones=[("BPF", 1100, 3)] * 4, loop=(4, 0.4))
    .lfo(p.bar_hz(2), "sin", 90).modulate([1, 2, 3, 4], 0.6),
    "Groovy Perc": lambda p: echo(p, [(1, -5, 0.2), (3, -4, 0.8), (4, -6, 0.4), (6, -6, 0.6), (7, -8, 0.5)], 112, "16",
                                  tones=[("HPF", 500)] * 5, loop=(5, 0.3)).drive(2, 0.4).drive(4, 0.4),
    "Beater": lambda p: echo(p, [(2, -3, 0.45), (4, -5, 0.55), (6, -6, 0.4), (8, -8, 0.6)], 128, "16",
                             tones=[("LSHB", 120, 0.707, 6)] * 4, loop=(4, 0.3)).drive(1, 0.45).drive(3, 0.45),
    "Malaga": lambda p: echo(p, [(110, -4, 0.3), (420, -6, 0.7)], tones=[None, ("LPF", 4000)], repeat=(2, 0.3))
    .reverb("spring", refined=False, damp=0.55, amount=0.45).send(1, 0.4).send(2, 0.4),
    "Malaga2": lambda p: echo(p, [(1, -4, 0.25), (2, -6, 0.75), (3, -8, 0.5)], 132, "8T", loop=(3, 0.3))
    .reverb("spring", refined=True, damp=0.6, amount=0.45).send(1, 0.4).send(2, 0.4).send(3, 0.4),
    "Malaga3": lambda p: echo(p, [(140, -4, 0.35), (560, -6, 0.65)], tones=[("HPF", 300)] * 2, repeat=(2, 0.3),
                              space=(0.4, 0.6)),
    "Rigoletto": lambda p: echo(p, [(2, -6, 0.4), (3, -9, 0.6)], 72, "8", tones=[None, ("LPF", 5000)],
                                repeat=(2, 0.35), mix=0.35).reverb("plate", refined=True, out=True, damp=0.8, amount=0.35),
    "Spy": lambda p: echo(p, [(95, -4, 0.4), (190, -7, 0.6)], tones=[("HPF", 150)] * 2, mix=0.4)
    .reverb("spring", refined=False, damp=0.7, amount=0.5).send(1, 0.6).send(2, 0.6),
    "Sweet": lambda p: echo(p, [(3, -6, 0.5)], 90, "8", tones=[("LPF", 3500)], repeat=(1, 0.3), space=(0.35, 0.45),
                            mix=0.3),
}
