"""Space and movement: doublers and choruses, flangers and phasers, rooms and reverbs.

The effect cannot move a tap's delay, so movement comes from its filters: `chorus` sweeps a filter
on short spread voices, `flanger` runs the master feedback loop round one very short tap and sweeps
the loop's filter (which also shifts the comb's teeth), `phaser` sweeps notches on taps without
delay. `room` spreads reflections that darken and fade with distance, optionally into the reverb:
reverb=(kind, refined, out, damp, amount, send).
"""

from program import MULTIFB
from recipes_rhythm import echo, tone


def chorus(p, voices, kind, hz, q=0.707, gain_db=0.0, rate=0.5, depth=0.3, wave="sin", mix=0.45):
    p.time().wet(mix)
    p.lfo(rate, wave, phase_deg=90)
    for n, (ms, pan, gain) in enumerate(voices, 1):
        p.tap(n, ms, gain, pan)
        p.filter(n, kind, hz, q=q, gain_db=gain_db, depth=depth, phase_b=n % 2 == 0)
    return p


def flanger(p, ms, feedback, rate, depth, kind, hz, reso, wave="tri", swap=False, mix=0.5):
    p.time().wet(mix)
    p.lfo(rate, wave, phase_deg=90)
    p.tap(1, ms, -2, 0.3).tap(2, ms * 1.5, -2, 0.7)
    p.master(1, feedback, swap=swap).master_filter(kind, hz, reso=reso, depth=depth)
    return p


def phaser(p, notches, rate, depth, q=4.0, mix=0.5, first=1, trim_db=0.0):
    p.time().wet(mix, trim_db)
    p.lfo(rate, "sin", phase_deg=90)
    for i, hz in enumerate(notches):
        n = first + i
        p.tap(n, 0.0, -3, (0.2, 0.8)[i % 2])
        p.filter(n, "PEAK", hz, q=q, gain_db=-18, depth=depth, phase_b=i % 2 == 1)
    return p


def space(p, kind="plate", refined=True, out=False, damp=0.6, amount=0.45, send=0.5, taps=()):
    p.reverb(kind, refined=refined, out=out, damp=damp, amount=amount)
    if not out:
        for n in taps:
            p.send(n, send)
    return p


def room(p, times, first_gain=-3.0, gain_step=1.0, bright=8000, dark=2500, loop=None, reverb=None, tones=None,
         mix=0.45):
    p.time().wet(mix)
    count = len(times)
    for i, ms in enumerate(times):
        n = i + 1
        p.tap(n, ms, first_gain - gain_step * i, (0.25, 0.75)[i % 2], side=1.0 + 0.1 * i)
        hz = bright * (dark / bright) ** (i / max(1, count - 1))
        tone(p, n, tones[i] if tones else ("LPF", hz))
    if loop:
        gain, hz = loop
        p.master(count, gain).master_filter("SVFLP", hz)
    if reverb:
        kind, refined, out, damp, amount, send = reverb
        space(p, kind, refined, out, damp, amount, send, range(1, count + 1))
    return p


def bell_phasor(p):
    phaser(p, [700, 1400], rate=0.4, depth=0.8)
    p.tap(3, 2.2727, -12, 0.35).feedback(3, 0.8).filter(3, "PEAK", 1760, q=3, gain_db=6)
    p.tap(4, 1.5169, -12, 0.65).feedback(4, 0.8).filter(4, "PEAK", 2640, q=3, gain_db=6)
    return p


def phase_chorus(p):
    phaser(p, [800, 2000], rate=0.5, depth=0.8)
    for n, (ms, pan) in enumerate([(9, 0.1), (14, 0.9), (21, 0.5)], 3):
        p.tap(n, ms, -5, pan).filter(n, "PEAK", 1500, q=1.5, gain_db=3, depth=0.3, phase_b=n % 2 == 0)
    return p.zoom(0.5625)


def shattering_room(p):
    room(p, [3, 7, 12, 18, 25, 33, 42, 52], tones=[("HPF", 1500)] * 8, reverb=("plate", True, False, 0.3, 0.4, 0.4))
    for n in range(1, 9):
        p.drive(n, 0.55, pre=True)
    return p.feedback(7, 0.5).feedback(8, 0.5).zoom(0.5625)


def tonal_room(p):
    notes = [440, 660, 880, 1320, 1760, 2640]
    room(p, [4.5, 6.8, 9.1, 13.6, 18.2, 27.3], first_gain=-6, tones=[("PEAK", hz, 6, 8) for hz in notes],
         reverb=("plate", True, False, 0.5, 0.35, 0.25))
    return p.feedback(1, 0.5).feedback(2, 0.5).feedback(3, 0.5).zoom(0.5625)


def steel_cathedral(p):
    p.time().wet(0.5)
    p.tap(1, 3.7, -10, 0.3).feedback(1, 0.7).filter(1, "HPF", 600)
    p.tap(2, 5.3, -10, 0.7).feedback(2, 0.7).filter(2, "HPF", 600)
    p.tap(3, 230, -5, 0.4).tap(4, 470, -7, 0.6)
    return space(p, "plate", refined=True, out=True, damp=1.0, amount=0.6)


def mellow_chords(p):
    """MULTIFB: four taps, each a delay repeating only itself, softened a little more each time."""
    echo(p, [(2, -5, 0.2), (3, -6, 0.8), (5, -7, 0.35), (6, -8, 0.65)], 84, "8",
         tones=[("LPF", hz) for hz in (3000, 2500, 2000, 1500)])
    p["kModeFB"] = MULTIFB
    for n, amount in zip(range(1, 5), (0.5, 0.45, 0.4, 0.35)):
        p.feedback(n, amount, post=True)
    return space(p, "plate", damp=0.7, amount=0.4, send=0.4, taps=range(1, 5))


NAMED = {
    # doublers and choruses
    "Voice Doubler": lambda p: chorus(p, [(18, 0.15, -3), (27, 0.85, -3)], "PEAK", 2500, q=1, gain_db=2, rate=0.6,
                                      depth=0.15, mix=0.4),
    "Voice Doubler2": lambda p: chorus(p, [(11, 0.1, -5), (17, 0.9, -5), (23, 0.3, -6), (31, 0.7, -6)], "HPF", 180,
                                       rate=0.8, depth=0.1),
    "Tiny Chorus": lambda p: chorus(p, [(7, 0.0, -2), (9.5, 1.0, -2)], "PEAK", 1500, q=2, gain_db=4, rate=0.8, depth=0.5,
                                    mix=0.5),
    "Liquid Wave": lambda p: chorus(p, [(12, 0.2, -4), (19, 0.8, -4), (27, 0.35, -5), (34, 0.65, -5)], "BPF", 900, q=2,
                                    rate=0.35, depth=0.8, mix=0.5).master(1, 0.4).master_filter("SVFLP", 2000),
    "Show your dream": lambda p: space(chorus(p, [(15, 0.2, -5), (22, 0.8, -5), (700, 0.35, -7), (1050, 0.65, -9)],
                                              "LPF", 3000, rate=0.2, depth=0.3).master(4, 0.45),
                                       damp=0.8, send=0.6, taps=range(1, 5)),
    "In my mind": lambda p: space(chorus(p, [(25, 0.1, -5), (37, 0.9, -5), (550, 0.5, -6)], "PEAK", 1200, q=1.5,
                                         gain_db=4, rate=0.2, depth=0.5).feedback(3, 0.4, post=True),
                                  send=0.5, taps=range(1, 4)),
    "Swimming pool": lambda p: space(chorus(p, [(14, 0.25, -4), (23, 0.75, -4), (120, 0.5, -7)], "BPF", 1100, q=1.5,
                                            rate=0.5, depth=0.6), "spring", damp=0.6, send=0.5, taps=range(1, 4)),
    "Atlatis": lambda p: space(chorus(p, [(16, 0.3, -4), (24, 0.7, -4), (300, 0.5, -7)], "LPF", 500, q=3, rate=0.3,
                                      depth=0.5).feedback(3, 0.45, post=True), damp=0.9, send=0.6, taps=range(1, 4)),
    "Heaven on earth": lambda p: space(chorus(p, [(21, 0.15, -5), (29, 0.85, -5), (600, 0.35, -7), (900, 0.65, -9)],
                                              "HPF", 300, rate=0.25, depth=0.2).master(4, 0.55)
                                       .master_filter("SVFHP", 300), damp=0.9, send=0.7, taps=range(1, 5)),
    "Narrowly": lambda p: echo(p, [(60, -4, 0.5), (120, -6, 0.5)], tones=[("BPF", 1000, 1.2)] * 2, repeat=(2, 0.3),
                               side=0.0),
    # flangers and phasers
    "ResoFlanger": lambda p: flanger(p, 3.5, 0.45, 0.25, 0.8, "SVFBP", 2000, 0.65),
    "Planer": lambda p: flanger(p, 2.5, 0.6, 0.15, 0.8, "SVFLP", 2500, 0.3),
    "Planer2": lambda p: flanger(p, 4.0, 0.7, 0.3, 0.7, "SVFBP", 1800, 0.4, wave="sin"),
    "Planer3": lambda p: flanger(p, 1.5, 0.6, 0.08, 0.9, "SVFHP", 800, 0.3).set(kWidthTap0=1.0, kWidthTap1=1.0),
    "Planer4": lambda p: flanger(p, 6.0, 0.7, 0.5, 0.6, "BiquadLP", 3000, 0.3, wave="sin", swap=True),
    "Spacecraft": lambda p: space(flanger(p, 4.0, 0.55, 0.08, 0.9, "SVFBP", 1500, 0.5).tap(3, 600, -6, 0.35)
                                  .tap(4, 1200, -9, 0.65), damp=0.75, send=0.5, taps=range(1, 5)),
    "Mphasis": lambda p: phaser(p, [400, 900, 1800, 3600], rate=0.25, depth=0.9, trim_db=-4),
    "Bell Phasor": bell_phasor,
    "PhaseChorus": phase_chorus,
    # rooms and reverbs
    "Anybody in There": lambda p: room(p, [43, 97, 151, 233, 377, 610], loop=(0.45, 2000),
                                       reverb=("plate", True, False, 0.85, 0.5, 0.6)),
    "Smooth Reverb1": lambda p: room(p, [7.3, 11.9, 17.1, 23.7, 31.3, 41.9, 53.3, 67.1], gain_step=1.2, loop=(0.5, 3000),
                                     reverb=("plate", True, True, 0.7, 0.45, 0.0), mix=0.5),
    "Smooth Reverb2": lambda p: room(p, [9.7, 14.3, 21.1, 29.9, 38.3, 51.7, 66.1, 83.9], gain_step=1.2, dark=2000,
                                     loop=(0.6, 2200), reverb=("spring", True, True, 0.85, 0.5, 0.0), mix=0.5),
    "Early Echoes": lambda p: room(p, [8, 13, 19, 26, 34, 43], gain_step=1.5),
    "Shattering Room": shattering_room,
    "Tonal Room": tonal_room,
    "Cave Tapper": lambda p: room(p, [120, 250, 410, 620], bright=1500, dark=900, loop=(0.55, 1200),
                                  reverb=("spring", False, False, 0.8, 0.5, 0.5)),
    "Caverna Magica": lambda p: room(p, [170, 340, 680, 1020], bright=3000, dark=1200, loop=(0.5, 1500),
                                     reverb=("spring", True, False, 0.9, 0.5, 0.6)).lfo(0.2, "sin", 90)
    .modulate([1, 2, 3, 4], 0.3, follower=0.5),
    "Steamy Voices": lambda p: room(p, [45, 70, 110, 160], tones=[("BPF", 1400, 0.8)] * 4, loop=(0.4, 3000),
                                    reverb=("plate", True, False, 0.6, 0.45, 0.5)),
    "Steel cathedral": steel_cathedral,
    "Refined Spring": lambda p: space(p.time().wet(0.4).tap(1, 90, -8, 0.5), "spring", out=True, damp=0.6, amount=0.55),
    "Refined Plate": lambda p: space(p.time().wet(0.4).tap(1, 25, -6, 0.5), "plate", out=True, damp=0.65, amount=0.5),
    "Wet Tail": lambda p: space(echo(p, [(3, -4, 0.4), (6, -6, 0.6)], 100, "8", loop=(2, 0.65, ("SVFLP", 3000, 0.0))),
                                damp=0.95, amount=0.7, send=0.7, taps=(1, 2)),
    "Abyss": lambda p: space(echo(p, [(1800, -6, 0.4), (3700, -9, 0.6)], tones=[("LPF", 900)] * 2,
                                  loop=(2, 0.5, ("SVFLP", 700, 0.0)), mix=0.45),
                             refined=False, damp=1.0, amount=0.8, send=0.8, taps=(1, 2)),
    "Slow Whisper": lambda p: space(echo(p, [(2, -8, 0.35), (4, -12, 0.65)], 70, "8", tones=[("HPF", 900)] * 2,
                                         loop=(2, 0.45, ("SVFHP", 700, 0.0))), damp=0.7, send=0.6, taps=(1, 2)),
    "South Pole": lambda p: space(echo(p, [(500, -5, 0.3), (1000, -7, 0.7)], tones=[("HPF", 700)] * 2,
                                       loop=(2, 0.45, ("SVFHP", 500, 0.0))), damp=0.4, send=0.6, taps=(1, 2)),
    "Mellow Chords": mellow_chords,
}
