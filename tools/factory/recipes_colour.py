"""Coloured delays: echoes whose filters move (LFO sweeps, envelope wahs), driven and bass echoes, and
the short resonant combs of the effect programs.

`swept` puts one filter kind on every tap and lets the LFO (lfo=(hz, wave, depth)) and/or the
envelope follower (follower=(source, ms, depth)) move its cutoff. `comb` builds taps shorter than a
pitch period that feed back on themselves (ms, feedback, pan, tone), so they ring at 1000/ms Hz.
"""

from program import MULTITAP
from recipes_rhythm import echo, tone


def swept(p, rows, bpm, note, kind, hz, q=0.707, lfo=None, follower=None, gain_db=0.0, **echo_args):
    """An echo whose taps all carry one filter kind (hz: one cutoff, or one per tap), moved by the LFO,
    the envelope, or both half and half."""
    cutoffs = hz if isinstance(hz, (list, tuple)) else [hz] * len(rows)
    echo(p, rows, bpm, note, tones=[(kind, f, q, gain_db) for f in cutoffs], **echo_args)
    if lfo:
        p.lfo(lfo[0], lfo[1], phase_deg=90)
    if follower:
        p.follower(follower[0], follower[1])
    share = 0.5 if lfo and follower else (1.0 if follower else 0.0)
    return p.modulate(range(1, len(rows) + 1), (lfo or follower)[2], follower=share)


def comb(p, combs, echoes=(), mix=0.4, comb_gain=-9.0):
    """combs: (ms, feedback, pan, tone or None); echoes: (ms, gain_db, pan, tone or None) after them."""
    p.time().wet(mix)
    for n, (ms, feedback, pan, shape) in enumerate(combs, 1):
        p.tap(n, ms, comb_gain, pan).feedback(n, feedback)
        if shape:
            tone(p, n, shape)
    for n, (ms, gain, pan, shape) in enumerate(echoes, len(combs) + 1):
        p.tap(n, ms, gain, pan)
        if shape:
            tone(p, n, shape)
    return p


def drives(p, amount, taps, pre=False):
    for n in taps:
        p.drive(n, amount, pre)
    return p


def multitap_bands(p):
    echo(p, [(2, -4, 0.2), (3, -5, 0.8), (5, -6, 0.35), (7, -7, 0.65), (8, -8, 0.5)], 100, "8",
         tones=[("BPF", hz, 3) for hz in (500, 900, 1400, 2200, 3300)])
    p["kAmtTap4"] = 0.6
    return p.master(5, 0.75, mode=MULTITAP)


def falling(p):
    rows = [(2 * n, -3 - 1.2 * (n - 1), (n - 1) / 7) for n in range(1, 9)]
    return echo(p, rows, 120, "32", tones=[("LPF", hz) for hz in (8000, 5600, 4000, 2800, 2000, 1400, 1000, 700)],
                side=0.0, mix=0.45)


def long_and_nervous(p):
    """One long, calm repeat under a burst of 32nd-note stutters whose filters jitter at random."""
    swept(p, [(64, -4, 0.5), (1, -8, 0.0), (2, -10, 1.0), (3, -12, 0.1), (5, -14, 0.9)], 124, "32", "BPF", 1800, q=3,
          lfo=(7, "rnd", 0.4))
    p.filter(1, "LPF", 3000)
    return p.feedback(1, 0.4, post=True)


NAMED = {
    # moving filters
    "Noink! Noink!": lambda p: swept(p, [(1, -3, 0.35), (2, -5, 0.65)], 120, "8", "LPF", 500, q=8,
                                     follower=("in", 30, 0.8), loop=(2, 0.3)),
    "Filtroid1": lambda p: swept(p, [(3, -3, 0.3), (6, -5, 0.7), (9, -7, 0.35), (12, -9, 0.65)], 120, "16", "LPF", 900,
                                 q=6, lfo=(0.5, "sin", 0.7), loop=(4, 0.4)),
    "Filtroid2": lambda p: swept(p, [(2, -3, 0.3), (5, -5, 0.7), (8, -7, 0.35), (11, -9, 0.65)], 120, "16", "BPF", 1200,
                                 q=4, lfo=(0.25, "tri", 0.8), follower=("in", 80, 0.8), loop=(4, 0.4)),
    "Simple Filtered Del": lambda p: echo(p, [(400, -3, 0.5)], tones=[("BPF", 1200, 0.9)], repeat=(1, 0.45)),
    "Smooth Filtered Del": lambda p: echo(p, [(3, -4, 0.5)], 100, "16", tones=[("LPF", 2200)], repeat=(1, 0.5),
                                          space=(0.25, 0.5)),
    "Smooth Filtered Del2": lambda p: swept(p, [(3, -4, 0.4), (4, -6, 0.6)], 100, "8", "LPF", 2500, q=0.9,
                                            lfo=(0.2, "sin", 0.4), repeat=(2, 0.45)),
    "Quarter Filter": lambda p: swept(p, [(1, -3, 0.3), (2, -5, 0.7), (3, -7, 0.5)], 120, "4", "LPF", 1200, q=4,
                                      lfo=(0.5, "sin", 0.6), loop=(3, 0.35)),
    "Filter Up": lambda p: swept(p, [(2 * n, -4 - 0.5 * n, (0.3, 0.7)[n % 2]) for n in range(1, 9)], 120, "16", "HPF",
                                 [150 * 1.64 ** n for n in range(8)], q=1.5, lfo=(0.25, "saw", 0.5)),
    "Break Filter Delay": lambda p: swept(p, [(2, -3, 0.3), (4, -5, 0.7), (6, -6, 0.4), (8, -8, 0.6)], 124, "16",
                                          "LPF", 1500, q=5, lfo=(124 / 60, "sqr", 0.6), loop=(4, 0.4)),
    "Sweepy": lambda p: swept(p, [(1, -3, 0.25), (2, -5, 0.75), (3, -7, 0.5)], 120, "8", "BPF", 1000, q=5,
                              lfo=(0.25, "sin", 0.9), loop=(3, 0.45)),
    "Waw": lambda p: swept(p, [(1, -3, 0.4), (2, -5, 0.6)], 110, "8", "BPF", 700, q=6, follower=("in", 15, 0.85),
                           loop=(2, 0.4)),
    "Breathing Delay": lambda p: swept(p, [(2, -3, 0.4), (3, -5, 0.6)], 90, "8", "LPF", 4000, q=1.0,
                                       follower=("in", 250, -0.8), repeat=(2, 0.5)),
    "Appears and disappears": lambda p: swept(p, [(300, -4, 0.3), (450, -5, 0.7), (700, -6, 0.4), (1100, -7, 0.6)],
                                              None, "16", "HPF", 2000, q=1.0, lfo=(0.15, "tri", 1.0), loop=(4, 0.4)),
    "Perturbation": lambda p: swept(p, [(90, -4, 0.3), (145, -5, 0.7), (230, -6, 0.4), (370, -7, 0.6)], None, "16",
                                    "LPF", 2500, q=2, lfo=(3, "rnd", 0.6), loop=(4, 0.35)),
    "Cold & Hectic": lambda p: swept(p, [(1, -4, 0.1), (3, -5, 0.9), (4, -5, 0.3), (7, -6, 0.7), (9, -7, 0.2),
                                         (10, -8, 0.8)], 140, "32", "HPF", 1500, q=1.5, lfo=(10, "rnd", 0.5),
                                     loop=(6, 0.3)),
    "Night Cricket": lambda p: swept(p, [(1, -6, 0.2), (2, -7, 0.8), (3, -8, 0.5)], 120, "16T", "BPF", 4500, q=12,
                                     lfo=(12, "sqr", 0.3), loop=(3, 0.3)),
    "Drowning Diver": lambda p: swept(p, [(180, -4, 0.4), (360, -6, 0.6), (540, -8, 0.5)], None, "16", "LPF", 700, q=5,
                                      lfo=(0.12, "sin", 0.7), loop=(3, 0.55, ("SVFLP", 800, 0.0)), space=(0.5, 0.85)),
    "Tape error": lambda p: drives(swept(p, [(330, -3, 0.45), (660, -5, 0.55)], None, "16", "LPF", 3000, q=0.8,
                                         lfo=(6, "rnd", 0.5), repeat=(2, 0.45)), 0.4, [1, 2]),
    "Long BPF Multi": multitap_bands,
    "Long + Nervous": long_and_nervous,
    "Dot Ice": lambda p: echo(p, [(3, -4, 0.35), (6, -7, 0.65)], 120, "16",
                              tones=[("HSHB", 5000, 0.707, 8), ("HPF", 1500)], repeat=(1, 0.4))
    .reverb("plate", refined=True, damp=0.3, amount=0.4).send(1, 0.35).send(2, 0.35),
    "Geronimo": falling,
    "Waterfall of joy": lambda p: echo(p, [(ms, -3 - n, (0.1, 0.9)[n % 2]) for n, ms in enumerate(
        [60, 115, 165, 210, 250, 285, 315, 340])], tones=[("HSHB", 5000, 0.707, 6)] * 8, loop=(8, 0.35),
        space=(0.4, 0.5), mix=0.45),
    "Backward": lambda p: echo(p, [(40 * n, -24 + 3 * n, (0.4, 0.6)[n % 2]) for n in range(1, 9)],
                               tones=[("LPF", 800 * 1.43 ** n) for n in range(8)], space=(0.4, 0.6), mix=0.45),
    "TapDly + Reverse": lambda p: echo(p, [(1, -18, 0.5), (2, -12, 0.5), (3, -6, 0.5), (4, -2, 0.5), (8, -4, 0.5)],
                                       120, "16", tones=[None] * 4 + [("LPF", 4500)], repeat=(5, 0.35)),
    # drive
    "Driven Heigths": lambda p: drives(echo(p, [(3, -3, 0.35), (4, -5, 0.65)], 120, "16",
                                            tones=[("HSHB", 4000, 0.707, 10)] * 2, loop=(2, 0.4)), 0.5, [1, 2]),
    "Dirty shot": lambda p: drives(echo(p, [(95, 3, 0.45), (190, 0, 0.55)], tones=[("LPF", 3000), ("LPF", 2500)],
                                        mix=0.45), 0.65, [1, 2], pre=True),
    "RadioGaGa": lambda p: drives(echo(p, [(1, -2, 0.4), (2, -4, 0.6)], 112, "8", tones=[("BPF", 1600, 2.5)] * 2,
                                       loop=(2, 0.4, ("SVFBP", 1600, 0.3))), 0.55, [1, 2], pre=True),
    "Megabasser": lambda p: drives(echo(p, [(1, 0, 0.5), (2, -3, 0.5)], 100, "8",
                                        tones=[("LSHB", 110, 0.707, 12)] * 2, repeat=(2, 0.25)), 0.5, [1, 2]),
    "SUB delay": lambda p: echo(p, [(1, 3, 0.5), (2, 0, 0.5)], 120, "8", tones=[("LPF", 140, 1.0)] * 2,
                                loop=(2, 0.45, ("SVFLP", 180, 0.0))),
    "Blum Blum": lambda p: drives(echo(p, [(1, 0, 0.45), (2, -3, 0.55)], 118, "8", tones=[("LPF", 350, 4)] * 2,
                                       loop=(2, 0.4)), 0.45, [1, 2]),
    "Saturated Space": lambda p: drives(echo(p, [(280, -3, 0.3), (610, -5, 0.7), (930, -7, 0.5)],
                                             tones=[("LPF", 3000)] * 3, loop=(3, 0.5, ("SVFLP", 2500, 0.0)),
                                             space=(0.5, 0.75)), 0.55, [1, 2, 3], pre=True).master_drive(0.45),
    "Ambient Bass": lambda p: echo(p, [(600, -4, 0.4), (900, -6, 0.6)], tones=[("LPF", 600)] * 2,
                                   loop=(2, 0.55, ("SVFLP", 500, 0.0)))
    .reverb("spring", refined=True, damp=0.6, amount=0.4).send(1, 0.4).send(2, 0.4),
    "Maddub": lambda p: echo(p, [(3, -3, 0.35), (4, -5, 0.65)], 75, "8", loop=(2, 0.72, ("SVFBP", 900, 0.2, 0.3)))
    .master_drive(0.45).lfo(0.1, "sin").reverb("spring", refined=False, damp=0.5, amount=0.45)
    .send(1, 0.5).send(2, 0.5),
    # combs and effects
    "Alien X Tom": lambda p: comb(p, [(26, 0.75, 0.4, ("BPF", 300, 10))], [(200, -6, 0.6, ("BPF", 220, 10))])
    .follower("in", 60).feedback(2, 0.3).modulate([1, 2], -0.9, follower=1.0),
    "Ring My Bell": lambda p: comb(p, [(2.2727, 0.9, 0.2, ("PEAK", 2500, 2, 6)), (1.8040, 0.9, 0.8, ("PEAK", 2500, 2, 6)),
                                       (1.5169, 0.9, 0.5, ("PEAK", 2500, 2, 6))], comb_gain=-16),
    "Canned Fish": lambda p: comb(p, [(2.9, 0.7, 0.35, ("BPF", 1800, 3)), (3.7, 0.65, 0.65, ("BPF", 2600, 3))],
                                  [(180, -6, 0.5, ("BPF", 1800, 2))]),
    "Leaky Pipe": lambda p: comb(p, [(6.8, 0.78, 0.5, ("LPF", 1800, 1.5))],
                                 [(240, -8, 0.3, ("HPF", 2000)), (370, -10, 0.7, ("HPF", 2500)),
                                  (610, -12, 0.5, ("HPF", 3000))]),
    "Pipe": lambda p: comb(p, [(4.5, 0.88, 0.4, ("LPF", 1200, 2)), (9.0, 0.8, 0.6, ("LPF", 1200, 2))], comb_gain=-14),
    "Jew's Harp": lambda p: comb(p, [(8.2, 0.82, 0.35, ("BPF", 600, 10)), (12.4, 0.8, 0.65, ("BPF", 600, 10))])
    .follower("in", 10).modulate([1, 2], 0.9, follower=1.0, alternate=False),
    "Lasery": lambda p: comb(p, [(1.1, 0.9, 0.3, ("BPF", 2000, 14)), (1.7, 0.88, 0.7, ("BPF", 2000, 14))],
                             [(250, -6, 0.5, None)]).lfo(6, "saw", 90).feedback(3, 0.3).modulate([1, 2], -1.0),
    "Plasma": lambda p: comb(p, [(3.3, 0.7, 0.2, ("BPF", 1500, 8)), (5.1, 0.7, 0.8, ("BPF", 1500, 8)),
                                 (7.9, 0.7, 0.5, ("BPF", 1500, 8))]).lfo(9, "rnd", 60).modulate([1, 2, 3], 0.7),
    "Martian": lambda p: comb(p, [(13, 0.6, 0.5, ("BPF", 1100, 10))],
                              [(170, -6, 0.3, ("BPF", 1100, 10)), (340, -8, 0.7, ("BPF", 1100, 10))])
    .lfo(5, "sqr", 90).modulate([1, 2, 3], 0.8),
    "Robotix": lambda p: drives(comb(p, [(10, 0.85, 0.45, ("BPF", 1200, 4)), (20, 0.7, 0.55, ("HPF", 500))]), 0.5, [1, 2]),
    "Ferromagnesium": lambda p: drives(comb(p, [(3.1, 0.8, 0.3, ("HPF", 400)), (4.7, 0.8, 0.7, ("HPF", 400)),
                                                (7.3, 0.75, 0.5, ("PEAK", 2000, 2, 6))], [(250, -6, 0.5, ("HPF", 400))]),
                                       0.5, [1, 2, 3, 4]),
}
