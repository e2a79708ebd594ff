"""One factory program under construction, with the effect's units spelled the way a sound designer thinks.

A Program starts as the parameter defaults (program 0) and is changed through helpers that take
milliseconds, note units, decibels, hertz and Q and turn them into the 0..1 values the effect
stores, using the curves the effect applies to them:

  tap gain, input, output   gain 4v^2             -> level_db
  cutoff (tap and feedback) 20 * 2^(9.965784 v)   -> cutoff
  LFO rate                  16^v - 1 Hz           -> lfo_rate
  tempo                     30 + 320 v BPM        -> tempo_value
  delay                     v of an 8-second line -> ms, or note units at the program's tempo
"""

import math

BUFFER_SECONDS = 8.0
NOTES = ["1", "1T", "2", "2T", "4", "4T", "8", "8T", "16", "16T", "32", "32T", "64", "64T", "128", "128T"]
NOTE_DIVISIONS = [1, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192]
TAP_FILTERS = ["LPF", "BPF", "HPF", "PEAK", "LSHB", "LSHC", "HSHB", "HSHC"]
FEEDBACK_FILTERS = ["SVFLP", "SVFBP", "SVFHP", "BiquadLP", "BiquadBP", "BiquadHP"]
WAVES = ["sin", "sqr", "tri", "saw", "rnd"]
FOLLOWER_SOURCES = ["in"] + [f"tap{t}" for t in range(1, 9)] + ["out"]
TIME, TEMPO, SYNC = 0.0, 0.5, 1.0
TAPESTRINE, MULTITAP, MULTIFB = 0, 1, 2


def choice(position, count):
    return position / (count - 1)


def level_db(db):
    return math.sqrt(10 ** (db / 20) / 4)


def cutoff(hz):
    return min(1.0, max(0.0, math.log2(hz / 20) / 9.965784))


def lfo_rate(hz):
    return math.log(1 + hz) / math.log(16)


def tempo_value(bpm):
    return (bpm - 30) / 320


def note_value(note):
    return (NOTES.index(note) + 1) / 16


def width_value(side):
    """WidthT for a side gain: -1 swaps the channels, 0 is mono, 1 plain stereo, up to 2 wider."""
    if side > 1:
        return min(1.0, (side + 5.966834) / 7.962096)
    if side < -1:
        return max(0.0, (side + 1.995262) / 7.962096)
    return 0.5 + 0.375 * side


def tap_q(q, kind):
    """ResoFT for a filter Q: BPF and PEAK spread 43 dB over the range, the others 27 dB."""
    span = 43 if kind in ("BPF", "PEAK") else 27
    return min(1.0, max(0.0, (20 * math.log10(q) + 3) / span))


class Program:
    def __init__(self, params, index, name):
        self.params = params
        self.index = index
        self.name = name
        self.by_name = {}
        for p in params:
            self.by_name[p.enumerator] = p
            self.by_name[p.name] = p
        self.values = {p.enumerator: p.default for p in params}
        self.mode = TEMPO  # the default TimeMode
        self.bpm = 120.0
        self.note = "16"
        self.zoom_fixed = False
        self.configured = set()  # taps a recipe has set up; tap 1 is on by default

    # ---- plain access ----
    def __setitem__(self, key, value):
        self.values[self.by_name[key].enumerator] = float(value)

    def __getitem__(self, key):
        return self.values[self.by_name[key].enumerator]

    def set(self, **values):
        for key, value in values.items():
            self[key] = value
        return self

    # ---- time base ----
    def time(self):
        self.mode = TIME
        self["kTimeTempoSync"] = TIME
        return self

    def tempo(self, bpm, note="16", sync=False):
        self.mode = SYNC if sync else TEMPO
        self.bpm, self.note = bpm, note
        self["kTimeTempoSync"] = self.mode
        self["kCurrentTempo"] = tempo_value(bpm)
        self["kCurrentNote"] = note_value(note)
        return self

    def unit_seconds(self):
        return 240.0 / (NOTE_DIVISIONS[NOTES.index(self.note)] * self.bpm)

    def delay_value(self, at):
        """at: milliseconds in Time mode, whole note units of the program's note otherwise."""
        if self.mode == TIME:
            return at / 1000.0 / BUFFER_SECONDS
        if at != int(at):
            raise ValueError(f"{self.name}: {at} is not a whole number of note units")
        return at * self.unit_seconds() / BUFFER_SECONDS

    def delay_seconds(self, tap):
        return self[f"kDelayTimeTap{tap - 1}"] * BUFFER_SECONDS

    # ---- levels ----
    def levels(self, input_db=0.0, output_db=0.0, mix=0.5):
        self["kInputGain"] = level_db(input_db)
        self["kOutputGain"] = level_db(output_db)
        self["kOutputMix"] = mix
        return self

    def wet(self, mix, trim_db=0.0):
        """Mix towards the taps with the output raised so that the dry signal stays at unity (as far as
        the output's +12 dB allow); the taps' own gains then set the echoes against the dry signal."""
        self["kOutputMix"] = mix
        self["kOutputGain"] = level_db(min(12.0, -20 * math.log10(1 - mix)) + trim_db)
        return self

    # ---- taps (numbered 1..8 as the user sees them) ----
    def tap(self, n, at, gain=0.0, pan=0.5, side=1.0, on=True):
        t = n - 1
        self.configured.add(n)
        self[f"kDelayTimeTap{t}"] = self.delay_value(at)
        self[f"kGainTap{t}"] = level_db(gain)
        self[f"kPanTap{t}"] = pan
        self[f"kWidthTap{t}"] = width_value(side)
        self[f"kOnOffTap{t}"] = 1.0 if on else 0.0
        return self

    def pattern(self, rows, first=1):
        """Taps first, first + 1, ... from rows of (at, gain_db, pan)."""
        for n, (at, gain, pan) in enumerate(rows, first):
            self.tap(n, at, gain, pan)
        return self

    def taps_off(self, *taps):
        for n in taps:
            self[f"kOnOffTap{n - 1}"] = 0.0
        return self

    def link(self, *taps):
        for n in taps:
            self[f"kLinkTap{n - 1}"] = 1.0
        return self

    def feedback(self, n, amount, post=False):
        """The tap feeds its own lane (TAPESTRINE and MULTIFB); post takes it after the tap's filter and drive."""
        t = n - 1
        if post and self.delay_seconds(n) < 0.1:
            raise ValueError(f"{self.name}: tap {n} is too short to feed back after its processing")
        self[f"kAmtTap{t}"] = amount
        self[f"kTapToFB{t}"] = 1.0
        self[f"kAmtPostTap{t}"] = 1.0 if post else 0.0
        return self

    def filter(self, n, kind, hz, q=0.707, gain_db=0.0, depth=0.0, follower=0.0, phase_b=False):
        """Tap filter; depth -1..1 moves the cutoff up to three octaves, follower 0 (LFO) .. 1 (envelope)."""
        t = n - 1
        self[f"kTypeFilter{t}"] = choice(TAP_FILTERS.index(kind), len(TAP_FILTERS))
        self[f"kCutFilter{t}"] = cutoff(hz)
        self[f"kResoBandFilter{t}"] = tap_q(q, kind)
        self[f"kGainFilter{t}"] = (gain_db + 18) / 36
        if depth:
            self[f"kDepthFilter{t}"] = 0.5 + depth / 2
            self[f"kSourceFilter{t}"] = follower
            self[f"kPhaseFilter{t}"] = 1.0 if phase_b else 0.0
        self[f"kActiveFilter{t}"] = 1.0
        return self

    def modulate(self, taps, depth, follower=0.0, alternate=True):
        """The taps' filter cutoffs follow the modulation by depth (-1..1); follower 0 takes the LFO,
        1 the envelope; alternate puts every second tap on the LFO's other output."""
        for i, n in enumerate(taps):
            self[f"kDepthFilter{n - 1}"] = 0.5 + depth / 2
            self[f"kSourceFilter{n - 1}"] = follower
            self[f"kPhaseFilter{n - 1}"] = 1.0 if alternate and i % 2 else 0.0
        return self

    def drive(self, n, amount, pre=False):
        """amount 0..1: 0 nearly clean, 0.5 a soft knee at full scale, above it heavy."""
        t = n - 1
        self[f"kSaturationDrv{t}"] = amount
        self[f"kPrePostDrv{t}"] = 1.0 if pre else 0.0
        self[f"kActiveDrv{t}"] = 1.0
        return self

    def send(self, n, amount):
        """The tap's share sent to the reverb (TAP mode)."""
        self[f"kDryWetRev{n - 1}"] = amount
        self[f"kActiveRev{n - 1}"] = 1.0
        return self

    # ---- modulation ----
    def lfo(self, hz, wave="sin", phase_deg=0.0):
        """Free-running LFO; phase_deg (-90..90) moves the B output against A."""
        self["kFreqMod"] = lfo_rate(hz)
        self["kWaveMod"] = choice(WAVES.index(wave), len(WAVES))
        self["kPhaseMod"] = phase_deg / 180 + 0.5
        self["kActiveMod"] = 1.0
        return self

    def follower(self, source="in", ms=125.0):
        self["kSourceMod"] = choice(FOLLOWER_SOURCES.index(source), len(FOLLOWER_SOURCES))
        self["kSpeedMod"] = (ms - 1) / 999
        self["kActiveMod"] = 1.0
        return self

    def bar_hz(self, bars=1.0):
        """The rate of one LFO cycle per `bars` bars at the program's tempo."""
        return self.bpm / 240.0 / bars

    # ---- master feedback ----
    def master(self, tap, gain, swap=False, mode=TAPESTRINE):
        """The master feedback module fed by `tap` (its raw lane in TAPESTRINE, its send in MULTITAP)."""
        self["kModeFB"] = mode
        self["kActiveFB"] = 1.0
        self["kGainFB"] = gain
        if mode == TAPESTRINE:
            self["kSelectFB"] = tap / 8
        else:
            self[f"kTapToFB{tap - 1}"] = 1.0
        if swap:
            self.set(kPanLFB=1.0, kPanRFB=0.0)
        return self

    def master_filter(self, kind, hz, reso=0.0, depth=0.0, follower=0.0):
        self["kTypeFilterFB"] = choice(FEEDBACK_FILTERS.index(kind), len(FEEDBACK_FILTERS))
        self["kCutFilterFB"] = cutoff(hz)
        self["kResoBandFilterFB"] = reso
        if depth:
            self["kDepthFilterFB"] = 0.5 + depth / 2
            self["kSourceFilterFB"] = follower
        self["kActiveFilterFB"] = 1.0
        return self

    def master_drive(self, amount):
        self["kSaturationDrvFB"] = amount
        self["kActiveDrvFB"] = 1.0
        return self

    # ---- reverb ----
    def reverb(self, kind="plate", refined=True, out=False, damp=0.5, amount=0.5):
        self["kActiveRev"] = 1.0
        self["kTypeRev"] = 1.0 if kind == "plate" else 0.0
        self["kVARiationRev"] = 1.0 if refined else 0.0
        self["kModeRev"] = 1.0 if out else 0.0
        self["kDampRev"] = damp
        self["kAmtRev"] = amount
        return self

    # ---- graph range ----
    def zoom(self, value):
        self["kZoomDelay"] = value
        self.zoom_fixed = True
        return self

    def fit_zoom(self):
        """The shortest graph range longer than the longest delay of a tap that is on."""
        if self.zoom_fixed:
            return
        longest = max([self.delay_seconds(n) for n in range(1, 9) if self[f"kOnOffTap{n - 1}"]] + [0.0])
        if self.values["kTimeTempoSync"] < 0.25:
            ranges = [0.1, 0.5, 1.0, 2.0, 4.0]
            zoom = next((i for i, r in enumerate(ranges) if longest < r), 5)
        else:
            beat = 60.0 / self.bpm
            zoom = 6 if longest < beat else min(17, 7 + int(longest // (4 * beat)))
        self["kZoomDelay"] = zoom
