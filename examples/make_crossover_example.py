#!/usr/bin/env python3
"""Writes the two driver measurements of the crossover example.

Both are models, not measurements: analogue responses built from datasheet-
style driver data (the Thiele/Small resonance and Q of the driver in its box,
the voice coil's roll-off, the cone's break-up, the sensitivity), each with
the delay of its acoustic centre. Run from the repository's root:

    python3 examples/make_crossover_example.py
"""

import cmath
import math


def second_order_high_pass(f, fc, q):
    s = 1j * f / fc
    return s * s / (s * s + s / q + 1)


def second_order_low_pass(f, fc, q):
    s = 1j * f / fc
    return 1 / (s * s + s / q + 1)


def first_order_low_pass(f, fc):
    return 1 / (1 + 1j * f / fc)


def peak(f, fc, q, gain_db):
    # An analogue peaking section: gain_db at fc, 0 dB far from it.
    a = 10 ** (gain_db / 40)
    s = 1j * f / fc
    return (s * s + s * a / q + 1) / (s * s + s / (a * q) + 1)


def delay(f, seconds):
    return cmath.exp(-2j * math.pi * f * seconds)


# 6.5-inch woofer in a closed box: system resonance 58 Hz at Q 0.71,
# voice-coil roll-off from 3.2 kHz, cone break-up +5 dB at 5.6 kHz, falling
# fast above 8 kHz; 87 dB; acoustic centre 0.25 ms behind the baffle.
def woofer(f):
    return (10 ** (87 / 20) * second_order_high_pass(f, 58, 0.71) * first_order_low_pass(f, 3200)
            * peak(f, 5600, 4, 5) * second_order_low_pass(f, 8000, 0.6) * delay(f, 0.25e-3))


# 1-inch dome tweeter: resonance 850 Hz at Q 0.9 (its front chamber), a
# gentle roll-off from 22 kHz; 90 dB; acoustic centre 0.05 ms behind the baffle.
def tweeter(f):
    return 10 ** (90 / 20) * second_order_high_pass(f, 850, 0.9) * first_order_low_pass(f, 22000) * delay(f, 0.05e-3)


def write(path, title, response):
    points_per_octave = 24
    f_lo, f_hi = 10.0, 24000.0
    count = int(math.log2(f_hi / f_lo) * points_per_octave) + 1
    with open(path, "w", newline="\n") as out:
        out.write(f"* {title}\n* Model from datasheet-style driver data (see examples/README.md)\n")
        out.write("* Frequency step: 1/24 octave\n* Frequency[Hz]\tMagnitude[dB]\tPhase[deg]\n")
        for i in range(count):
            f = f_lo * 2 ** (i / points_per_octave)
            h = response(f)
            out.write(f"{f:.4f}\t{20 * math.log10(abs(h)):.4f}\t{math.degrees(cmath.phase(h)):.4f}\n")


write("examples/crossover_woofer.txt", "Woofer of a two-way loudspeaker (model)", woofer)
write("examples/crossover_tweeter.txt", "Tweeter of a two-way loudspeaker (model)", tweeter)
