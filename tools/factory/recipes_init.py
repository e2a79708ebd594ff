"""The "*init" programs: the defaults, four fixed starting points, and four templates.

Programs 0, 1 and 144-151 are the defaults themselves. Programs 2-5 are fixed to the last digit:
they are written here as plain changes, not through the unit helpers. Programs 6-9 are templates a
user starts a sound from: every tap they prepare (also those left off) carries its own settings,
and their fixed values are checked by the generator (FIXED_6_TO_9).
"""

EXACT = {
    "*init Simple Delay": {
        "kTimeTempoSync": 1, "kZoomDelay": 7, "kDelayTimeTap0": 0.0625, "kAmtTap0": 0.37782,
        "kTypeFilter1": 0.285714, "kResoBandFilter0": 0.103972, "kResoBandFilter1": 0.108732,
        "kTapToFB0": 1, "kSelectFB": 0, "kGainFB": 0.125, "kResoBandFilterFB": 0.5,
    },
    "*init Filter Delay": {
        "kTimeTempoSync": 1, "kZoomDelay": 7, "kNumMod": 0.75, "kFreqMod": 0.042481, "kSourceMod": 0.111111,
        "kSpeedMod": 0.438356, "kActiveMod": 1, "kDelayTimeTap0": 0.0625, "kAmtTap0": 0.5,
        "kTypeFilter1": 0.285714, "kCutFilter0": 0.652055, "kResoBandFilter0": 0.666667,
        "kResoBandFilter1": 0.108732, "kDepthFilter0": 0, "kActiveFilter0": 1, "kTapToFB0": 1,
        "kSelectFB": 0.125, "kResoBandFilterFB": 0.5,
    },
    "*init PingPong": {
        "kTimeTempoSync": 1, "kCurrentTempo": 0.221875, "kZoomDelay": 7, "kSyncMod": 1, "kFreqMod": 0.126684,
        "kSourceMod": 1, "kSpeedMod": 0.287671, "kWaveMod": 0.5, "kActiveMod": 1, "kDampRev": 0.914079,
        **{f"kDelayTimeTap{t}": v for t, v in enumerate(
            [0.018563, 0.037129, 0.055692, 0.074257, 0.09282, 0.111386, 0.129949, 0.148515])},
        "kAmtTap3": 1,
        **{f"kPanTap{t}": t % 2 for t in range(8)},
        **{f"kOnOffTap{t}": 1 for t in range(1, 8)},
        "kModeFB": 1, "kTapToFB3": 1, "kSelectFB": 0, "kGainFB": 0.425093, "kPanRFB": 0, "kPanLFB": 1,
        "kCutFilterFB": 0, "kResoBandFilterFB": 0, "kActiveFB": 1,
    },
    "*init Flange": {
        "kInputGain": 0.333333, "kOutputGain": 0.371499, "kOutputMix": 1, "kTimeTempoSync": 0, "kZoomDelay": 0,
        "kDampRev": 0.5, "kAmtRev": 0.506301,
        **{f"kDelayTimeTap{t}": v for t, v in enumerate(
            [0.000249, 0.000499, 0.000751, 0.001001, 0.00125, 0.001499, 0.001749, 0.002001])},
        **{f"kAmtTap{t}": 0.942503 for t in range(8)},
        **{f"kResoBandFilter{t}": 0.5 for t in range(8)},
        **{f"kOnOffTap{t}": 1 for t in range(1, 8)},
        "kTapToFB2": 1, "kResoBandFilterFB": 0.5,
    },
}

# The values programs 6-9 must hold, and how many values each changes against program 0 in all.
FIXED_6_TO_9 = {
    "*init Long Delay": (73, {
        **{f"kOnOffTap{t}": 1 for t in range(4)},
        **{f"kDelayTimeTap{t}": v for t, v in enumerate([0.0625, 0.125, 0.1875, 0.25])},
        **{f"kAmtTap{t}": 0.205 for t in range(4)},
        "kTimeTempoSync": 1, "kZoomDelay": 8,
    }),
    "*init Reflection": (81, {
        **{f"kOnOffTap{t}": 1 for t in range(6)},
        "kDelayTimeTap0": 0.003094, "kDelayTimeTap5": 0.05229,
        **{f"kAmtTap{t}": 0.205 for t in range(6)},
        **{f"kPanTap{t}": (0.2, 0.805)[t % 2] for t in range(6)},
        "kTimeTempoSync": 0, "kZoomDelay": 1,
    }),
    "*init Modulation FX": (87, {
        "kOnOffTap0": 1, "kOnOffTap1": 1, "kActiveMod": 1,
        **{f"kActiveFilter{t}": 1 for t in range(4)},
        "kActiveFB": 1, "kZoomDelay": 0,
    }),
    "*init SFX": (100, {
        "kOnOffTap0": 1, "kOnOffTap1": 1, "kTypeRev": 1,
        **{f"kActiveFilter{t}": 1 for t in range(8)},
        "kLinkTap2": 1, "kLinkTap3": 1, "kTapToFB7": 1, "kZoomDelay": 2,
    }),
}


def exact(values):
    def recipe(p):
        for key, value in values.items():
            p[key] = value
        p.zoom(values["kZoomDelay"])

    return recipe


def long_delay(p):
    """Four taps on the beat in Sync, each repeating itself and growing darker and drier."""
    p.tempo(120, "8", sync=True).wet(0.4)
    for n, (pan, gain, tone) in enumerate([(0.3, -3, 6000), (0.7, -5, 4500), (0.2, -7, 3500), (0.8, -9, 2500)], 1):
        p.tap(n, 2 * n, gain, pan, side=0.6)
        p.feedback(n, 0.205, post=True)
        p.filter(n, "LPF", tone)
        p.drive(n, 0.3)
        p.send(n, 0.35)
    p.link(1, 2, 3, 4)
    p.reverb("plate", refined=True, damp=0.55, amount=0.4)
    p.zoom(8)


def reflection(p):
    """Six early reflections that spread, darken and lose level with distance, into a small plate."""
    p.time().wet(0.45)
    times = [24.752, 57.1, 103.4, 171.6, 268.3, 418.32]
    for n, ms in enumerate(times, 1):
        p.tap(n, ms, -2 * n, (0.2, 0.805)[(n - 1) % 2], side=1.0 + 0.15 * n)
        p.feedback(n, 0.205, post=n >= 5)
        p.filter(n, "LPF", 9000 / n, q=0.6)
        p.send(n, 0.2 + 0.05 * n)
    p.reverb("plate", refined=True, damp=0.4, amount=0.35)
    p.zoom(1)


def modulation_fx(p):
    """A swept flanger: two short taps, peaking filters swept in opposite phase, the master loop
    around tap 1 with a swept, slightly driven low-pass and narrowed repeats; taps 3 and 4 are prepared
    as swept chorus voices, taps 5-8 as a linked group of plain doubling voices."""
    p.time().wet(0.5)
    p.lfo(0.3, "tri", phase_deg=90)
    for n, (ms, pan, hz) in enumerate([(4.5, 0.2, 1200), (6.7, 0.8, 1700), (17.0, 0.35, 2400), (23.0, 0.65, 3100)], 1):
        p.tap(n, ms, -3, pan, side=1.4, on=n <= 2)
        p.filter(n, "PEAK", hz, q=2.0, gain_db=6, depth=0.6, phase_b=n % 2 == 0)
    for n, (ms, pan) in enumerate([(31, 0.1), (37, 0.9), (43, 0.3), (53, 0.7)], 5):
        p.tap(n, ms, -6, pan, side=0.5, on=False)
    p.master(1, 0.55).master_filter("SVFLP", 3000, reso=0.4, depth=0.5).master_drive(0.5)
    p.set(kPanLFB=0.3, kPanRFB=0.7)
    p.link(3, 4)
    p.link(5, 6, 7, 8)
    p.zoom(0)


def sfx(p):
    """Two resonant taps that the envelope and a random LFO throw around, and six prepared taps
    (combs, drive, a self-repeating tap 8) with filters ready, into a plate."""
    p.time().wet(0.5)
    p.lfo(4.0, "rnd", phase_deg=60).follower("in", ms=40)
    p.tap(1, 180, -4, 0.25).filter(1, "BPF", 900, q=8, depth=0.7, follower=0.3)
    p.tap(2, 370, -6, 0.75).filter(2, "HPF", 600, q=3, depth=-0.6, follower=1.0, phase_b=True)
    for n, (ms, kind, hz) in enumerate([(3.1, "PEAK", 2000), (4.9, "PEAK", 2600), (120, "LPF", 800),
                                        (240, "HSHB", 5000), (480, "BPF", 1500), (720, "LSHB", 150)], 3):
        p.tap(n, ms, -6, 0.2 + 0.1 * n, on=False)
        p.filter(n, kind, hz, q=2.0, gain_db=8)
    p.feedback(3, 0.7).feedback(4, 0.7).drive(5, 0.55).drive(6, 0.45)
    p.feedback(8, 0.55, post=True)
    p.link(3, 4)
    for n in (1, 2, 7, 8):
        p.send(n, 0.4)
    p.reverb("plate", refined=True, damp=0.6, amount=0.45)
    p.zoom(2)


def init_recipes():
    recipes = {name: exact(values) for name, values in EXACT.items()}
    recipes.update({
        "*init Long Delay": long_delay,
        "*init Reflection": reflection,
        "*init Modulation FX": modulation_fx,
        "*init SFX": sfx,
    })
    return recipes
