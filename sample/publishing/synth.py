"""The sound-making pieces the music, the effects and the interface sounds are built from: oscillators, plucked
strings, bells, pads, drums, noise, filters and envelopes, all as plain lists of samples at one rate.

Everything is deterministic: a sound takes its randomness from a generator seeded by its name, so publishing the same
sources twice gives the same files."""

import math
import random
import struct
from array import array
from functools import lru_cache
from itertools import accumulate, islice, repeat

RATE = 44100
TWO_PI = 2 * math.pi
WAVETABLE_SIZE = 2048
# Partials kept below this frequency, so bright waves do not fold back into the audible band.
PARTIAL_CEILING = 16000


def samples(seconds):
    return max(1, int(round(seconds * RATE)))


def note_frequency(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# Envelopes ------------------------------------------------------------------------------------------------------------

def breakpoints(points, length):
    """A level that runs in straight lines through (seconds, level) points; before the first and after the last it
    holds their levels."""
    out = [0.0] * length
    points = sorted(points)
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        start, end = min(length, samples(t0) if t0 > 0 else 0), min(length, samples(t1))
        span = max(1, end - start)
        step = (v1 - v0) / span
        for i in range(start, end):
            out[i] = v0 + step * (i - start)
    head_end = min(length, samples(points[0][0]) if points[0][0] > 0 else 0)
    for i in range(head_end):
        out[i] = points[0][1]
    for i in range(min(length, samples(points[-1][0])), length):
        out[i] = points[-1][1]
    return out


def decay(length, seconds_to_quiet, attack=0.003):
    """A struck sound: a quick rise, then an exponential fall that is 60 dB down after seconds_to_quiet."""
    rate = math.log(1000) / (seconds_to_quiet * RATE)
    rise = max(1, samples(attack))
    return [min(1.0, i / rise) * math.exp(-rate * i) for i in range(length)]


def apply(signal, envelope):
    return [s * e for s, e in zip(signal, envelope)]


# Filters --------------------------------------------------------------------------------------------------------------

def one_pole_lowpass(signal, cutoff):
    a = math.exp(-TWO_PI * cutoff / RATE)
    out, y = [], 0.0
    for x in signal:
        y = x + a * (y - x)
        out.append(y)
    return out


def one_pole_highpass(signal, cutoff):
    low = one_pole_lowpass(signal, cutoff)
    return [x - y for x, y in zip(signal, low)]


def biquad(signal, kind, frequency, q=0.707):
    """The common second-order filters: "lowpass", "highpass" or "bandpass" (peak gain 1)."""
    w = TWO_PI * min(frequency, RATE * 0.45) / RATE
    alpha, cosw = math.sin(w) / (2 * q), math.cos(w)
    if kind == "lowpass":
        b0 = b2 = (1 - cosw) / 2
        b1 = 1 - cosw
    elif kind == "highpass":
        b0 = b2 = (1 + cosw) / 2
        b1 = -(1 + cosw)
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(f"no filter called {kind!r}")
    a0, a1, a2 = 1 + alpha, -2 * cosw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for x in signal:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def soft_clip(signal, drive):
    norm = math.tanh(drive)
    return [math.tanh(drive * s) / norm for s in signal]


# Noise ----------------------------------------------------------------------------------------------------------------

def white_noise(length, rng):
    return [rng.uniform(-1, 1) for _ in range(length)]


def pink_noise(length, rng):
    """Paul Kellet's economy filter over white noise: a 3 dB per octave fall, the colour of rain and crowds."""
    b0 = b1 = b2 = 0.0
    out = []
    for _ in range(length):
        w = rng.uniform(-1, 1)
        b0 = 0.99765 * b0 + w * 0.0990460
        b1 = 0.96300 * b1 + w * 0.2965164
        b2 = 0.57000 * b2 + w * 1.0526913
        out.append((b0 + b1 + b2 + w * 0.1848) * 0.25)
    return out


def brown_noise(length, rng):
    out, y = [], 0.0
    for _ in range(length):
        y = (y + rng.uniform(-1, 1) * 0.06) * 0.996
        out.append(y)
    return out


NOISES = {"white": white_noise, "pink": pink_noise, "brown": brown_noise}


def wander(length, rate, rng, depth=1.0):
    """A slow random level between 1 - depth and 1: new targets rate times a second, eased between."""
    points, t = [], 0.0
    while t < length / RATE + 1 / rate:
        points.append((t, 1 - depth * rng.random()))
        t += 1 / rate
    smooth = breakpoints(points, length)
    return one_pole_lowpass(smooth, rate)


def crackle(length, density, rng, pop_seconds=0.004):
    """Sparse pops, density a second, each a tiny burst of noise that dies at once: fat spitting, drops landing."""
    out = [0.0] * length
    pop = samples(pop_seconds)
    for _ in range(int(density * length / RATE)):
        at, level = rng.randrange(length), rng.uniform(0.2, 1.0) ** 2
        for i in range(min(pop * 4, length - at)):
            out[at + i] += level * rng.uniform(-1, 1) * math.exp(-i / pop)
    return out


# Oscillators ----------------------------------------------------------------------------------------------------------

def harmonic_table(gains):
    """One cycle of a wave made of the given harmonic gains (index 0 is the fundamental)."""
    table = [0.0] * WAVETABLE_SIZE
    for n, gain in enumerate(gains, start=1):
        if gain:
            step = TWO_PI * n / WAVETABLE_SIZE
            for i in range(WAVETABLE_SIZE):
                table[i] += gain * math.sin(step * i)
    peak = max(abs(v) for v in table) or 1.0
    return [v / peak for v in table]


SINE_TABLE = harmonic_table([1.0])


def saw_table(frequency):
    count = max(1, int(PARTIAL_CEILING / frequency))
    return harmonic_table([1 / n for n in range(1, min(count, 40) + 1)])


def table_oscillator(table, frequency, length, vibrato=(0.0, 0.0), phase=0.0):
    """Reads a one-cycle table at the frequency; vibrato is (rate in Hz, depth as a fraction of the frequency)."""
    mask = len(table) - 1
    increment = frequency * len(table) / RATE
    rate, depth = vibrato
    if depth:
        lfo, lfo_step = SINE_TABLE, rate * len(SINE_TABLE) / RATE
        increments = (increment * (1 + depth * lfo[int(i * lfo_step) & mask]) for i in range(length))
    else:
        increments = repeat(increment, length)
    positions = accumulate(increments, initial=phase * len(table))
    return [table[int(p) & mask] for p in islice(positions, length)]


def sweep(start_hz, end_hz, length, shape="sine", curve="exp"):
    """A tone gliding from one frequency to another over its whole length."""
    out, phase = [], 0.0
    for i in range(length):
        f = start_hz * (end_hz / start_hz) ** (i / length) if curve == "exp" else \
            start_hz + (end_hz - start_hz) * i / length
        phase += f / RATE
        out.append(WAVES[shape](phase % 1.0))
    return out


WAVES = {
    "sine": lambda p: math.sin(TWO_PI * p),
    "triangle": lambda p: 4 * abs(p - 0.5) - 1,
    "square": lambda p: 0.7 if p < 0.5 else -0.7,
    "saw": lambda p: 2 * p - 1,
}


def partials(frequency, parts, length):
    """A struck metal or glass body: (ratio to the fundamental, gain, seconds to fall silent) for each partial.

    Each partial is a decaying sine made by the two-term recurrence y[n] = 2r cos(w) y[n-1] - r^2 y[n-2], which
    costs two multiplications a sample and stops where the partial has fallen 60 dB."""
    out = [0.0] * length
    for ratio, gain, seconds in parts:
        w = TWO_PI * frequency * ratio / RATE
        if frequency * ratio >= PARTIAL_CEILING:
            continue
        r = math.exp(-math.log(1000) / (seconds * RATE))
        c, d = 2 * r * math.cos(w), r * r
        span = min(length, samples(seconds))
        tone, y1, y2 = [0.0] * span, gain * r * math.sin(w), 0.0
        for i in range(1, span):
            tone[i] = y1
            y1, y2 = c * y1 - d * y2, y1
        out[:span] = [a + t for a, t in zip(out, tone)]
    attack = samples(0.002)
    for i in range(min(attack, length)):
        out[i] *= i / attack
    return out


# Instruments: each takes a frequency, a length in samples, a velocity 0..1 and a generator, and returns the note
# with its own release, which may run past the written length.

def pluck(frequency, length, velocity, rng, brightness=0.7, ring=1.6, release=0.3):
    """A plucked string (Karplus-Strong): a burst of noise circulating through a delay line one period long, softened a
    little on each pass. An all-pass stage tunes the fractional part of the period. The string rings for `ring`
    seconds unless the note ends first, when the finger damps it over `release`."""
    period = RATE / frequency
    delay = int(period - 0.5)
    fraction = period - delay - 0.5
    coefficient = (1 - fraction) / (1 + fraction)
    line = one_pole_lowpass([rng.uniform(-1, 1) for _ in range(delay)], 800 + 9000 * brightness * velocity)
    # The softened burst is quieter the lower the note; every string starts from the same level.
    peak = max(map(abs, line)) or 1.0
    line = [s / peak for s in line]
    size = len(line)
    total = length + samples(release)
    # Loss per pass, so that the string falls by 60 dB over `ring` seconds whatever its pitch.
    loss = 10 ** (-3 / (ring * frequency))
    out = []
    index = 0
    previous = allpass_in = allpass_out = 0.0
    for _ in range(total):
        current = line[index]
        averaged = loss * 0.5 * (current + previous)
        previous = current
        allpass_out = coefficient * (averaged - allpass_out) + allpass_in
        allpass_in = averaged
        line[index] = allpass_out
        index = (index + 1) % size
        out.append(current * velocity)
    damp = total - length
    for i in range(length, total):
        out[i] *= (total - i) / damp
    return out


def pad(frequency, length, velocity, rng, attack=0.8, release=1.6, cutoff=1800):
    """A soft pad: three slightly detuned saws, beating slowly against each other, gently filtered, rising and
    falling slowly."""
    total = length + samples(release)
    tone = _pad_tone(frequency, cutoff, math.ceil(total / RATE / PAD_SPAN) * PAD_SPAN)
    envelope = breakpoints([(0, 0), (attack, 1), (length / RATE, 0.85), (total / RATE, 0)], total)
    return [s * e * velocity for s, e in zip(tone, envelope)]


# A pad holds nothing above a few kHz, so its tone is made at a quarter of the rate and drawn out between the points;
# each pitch is made once, in spans long enough for every note that holds it.
PAD_DIVISOR = 4
PAD_SPAN = 4.0


@lru_cache(maxsize=128)
def _pad_tone(frequency, cutoff, seconds):
    low_rate = RATE / PAD_DIVISOR
    count = max(1, min(40, int(0.45 * low_rate / frequency)))
    table = harmonic_table([1 / n for n in range(1, count + 1)])
    mask = len(table) - 1
    length = int(seconds * low_rate) + 1
    voices = []
    for detune, phase in ((0.996, 0.0), (1.0, 0.37), (1.004, 0.71)):
        positions = accumulate(repeat(frequency * detune * len(table) / low_rate, length), initial=phase * len(table))
        voices.append([table[int(p) & mask] for p in islice(positions, length)])
    mixed = [(a + b + c) / 3 for a, b, c in zip(*voices)]
    a = math.exp(-TWO_PI * cutoff / low_rate)
    filtered, y = [], 0.0
    for x in mixed:
        y = x + a * (y - x)
        filtered.append(y)
    steps = [k / PAD_DIVISOR for k in range(PAD_DIVISOR)]
    return [p + (q - p) * k for p, q in zip(filtered, filtered[1:]) for k in steps]


def bell(frequency, length, velocity, rng, ring=2.5):
    """A small bell or celesta: a clear fundamental over the inharmonic partials of struck metal."""
    parts = [(1, 1.0, ring), (2.0, 0.35, ring * 0.6), (2.76, 0.3, ring * 0.45), (5.40, 0.12, ring * 0.25),
             (8.93, 0.05, ring * 0.15)]
    return [s * velocity for s in partials(frequency, parts, length + samples(ring))]


def glass(frequency, length, velocity, rng, ring=3.0):
    """A rubbed glass or a glassy electric piano: almost pure, with a faint high octave and a slow shimmer."""
    total = length + samples(ring)
    body = partials(frequency, [(1, 1.0, ring), (2.0, 0.18, ring * 0.5), (4.0, 0.06, ring * 0.3)], total)
    shimmer = [1 + 0.08 * math.sin(TWO_PI * 4.5 * i / RATE) for i in range(total)]
    return [s * m * velocity for s, m in zip(body, shimmer)]


def bass(frequency, length, velocity, rng, release=0.12):
    """A round bass: a warm sine with a touch of its second and third harmonics, lightly driven."""
    total = length + samples(release)
    table = harmonic_table([1.0, 0.35, 0.12])
    tone = soft_clip(table_oscillator(table, frequency, total), 1.6)
    envelope = breakpoints([(0, 0), (0.006, 1), (0.25, 0.75), (length / RATE, 0.65), (total / RATE, 0)], total)
    return [s * e * velocity for s, e in zip(tone, envelope)]


def flute(frequency, length, velocity, rng, release=0.25):
    """A bamboo flute: a soft, nearly sine tone with a late vibrato and breath noise around it."""
    total = length + samples(release)
    table = harmonic_table([1.0, 0.12, 0.05])
    tone = table_oscillator(table, frequency, total, (5.0, 0.004))
    breath = biquad(white_noise(total, rng), "bandpass", frequency * 2, 2.0)
    envelope = breakpoints([(0, 0), (0.06, 1), (length / RATE, 0.8), (total / RATE, 0)], total)
    return [(t + 0.12 * b) * e * velocity for t, b, e in zip(tone, breath, envelope)]


INSTRUMENTS = {"pluck": pluck, "pad": pad, "bell": bell, "glass": glass, "bass": bass, "flute": flute}


# Drums: each takes a velocity and a generator and returns the whole hit.

def kick(velocity, rng):
    length = samples(0.45)
    body = sweep(140, 42, length)
    click = one_pole_highpass(white_noise(samples(0.006), rng), 2000) + [0.0] * (length - samples(0.006))
    return [velocity * (0.95 * b * e + 0.25 * c) for b, e, c in zip(body, decay(length, 0.4), click)]


def snare(velocity, rng):
    length = samples(0.3)
    tone = apply(sweep(230, 180, length), decay(length, 0.12))
    rattle = apply(biquad(white_noise(length, rng), "bandpass", 3500, 0.7), decay(length, 0.25))
    return [velocity * (0.45 * t + 1.1 * r) for t, r in zip(tone, rattle)]


def hat(velocity, rng, seconds=0.06):
    length = samples(seconds * 2)
    noise = biquad(biquad(white_noise(length, rng), "highpass", 7000), "highpass", 7000)
    return [velocity * 0.8 * s for s in apply(noise, decay(length, seconds))]


def open_hat(velocity, rng):
    return hat(velocity, rng, 0.35)


def shaker(velocity, rng):
    length = samples(0.12)
    noise = biquad(white_noise(length, rng), "bandpass", 6000, 1.2)
    envelope = breakpoints([(0, 0), (0.03, 1), (0.12, 0)], length)
    return [velocity * 1.3 * s for s in apply(noise, envelope)]


def taiko(velocity, rng):
    """A big barrel drum: a low skin that drops in pitch, with the slap of the stick on top."""
    length = samples(0.9)
    skin = apply(sweep(95, 62, length), decay(length, 0.8))
    slap = apply(biquad(white_noise(length, rng), "bandpass", 900, 1.0), decay(length, 0.06))
    return [velocity * (s + 0.5 * n) for s, n in zip(skin, slap)]


def tom(velocity, rng):
    length = samples(0.5)
    skin = apply(sweep(170, 120, length), decay(length, 0.4))
    return [velocity * 0.8 * s for s in skin]


def clap(velocity, rng):
    """Three quick slaps and a short room, the way hands sound."""
    length = samples(0.25)
    noise = biquad(white_noise(length, rng), "bandpass", 1400, 1.1)
    envelope = [0.0] * length
    for start in (0.0, 0.011, 0.022):
        first = samples(start) if start else 0
        for i in range(first, length):
            envelope[i] += math.exp(-(i - first) / samples(0.006 if start < 0.02 else 0.05))
    return [velocity * 1.2 * s for s in apply(noise, envelope)]


def rim(velocity, rng):
    length = samples(0.08)
    tone = partials(850, [(1, 1.0, 0.05), (1.7, 0.5, 0.03)], length)
    return [velocity * 0.7 * s for s in tone]


DRUMS = {"kick": kick, "snare": snare, "hat": hat, "openhat": open_hat, "shaker": shaker, "taiko": taiko,
         "tom": tom, "clap": clap, "rim": rim}


# Mixing and files -----------------------------------------------------------------------------------------------------

class StereoBus:
    """A stereo mix of fixed length that wraps what runs past its end back onto its start, so that the mix of a loop
    carries every ringing note across the seam. Sounds are summed in one mono lane per position in the stereo field
    and only spread to the two sides at the end, which halves the mixing work."""

    def __init__(self, seconds, wrap):
        self.length = samples(seconds)
        self.wrap = wrap
        self.lanes = {}

    def add(self, sound, at_seconds, gain=1.0, pan=0.0):
        """Mixes a mono sound in at a time, at a position from -1 (left) to 1 (right)."""
        lane = self.lanes.setdefault(round(pan, 2), [0.0] * self.length)
        start = samples(at_seconds) if at_seconds > 0 else 0
        for offset in range(0, len(sound), self.length):
            chunk = sound[offset:offset + self.length]
            position = (start + offset) % self.length if self.wrap else start + offset
            if position >= self.length:
                break
            head = chunk[:self.length - position]
            end = position + len(head)
            lane[position:end] = [a + gain * s for a, s in zip(lane[position:end], head)]
            if self.wrap and len(head) < len(chunk):
                tail = chunk[len(head):]
                lane[:len(tail)] = [a + gain * s for a, s in zip(lane, tail)]

    def sides(self):
        """The left and right channels, each lane placed at constant power."""
        left, right = [0.0] * self.length, [0.0] * self.length
        for pan, lane in self.lanes.items():
            angle = (pan + 1) * math.pi / 4
            to_left, to_right = math.cos(angle), math.sin(angle)
            left = [a + to_left * s for a, s in zip(left, lane)]
            right = [a + to_right * s for a, s in zip(right, lane)]
        return left, right

    def write(self, path):
        """A 32-bit float WAV, scaled so the loudest sample is at 0.5: leveling happens later, after the reverb."""
        left, right = self.sides()
        scale = 0.5 / (max(max(map(abs, left)), max(map(abs, right))) or 1.0)
        interleaved = array("f", [0.0]) * (2 * self.length)
        interleaved[0::2] = array("f", (s * scale for s in left))
        interleaved[1::2] = array("f", (s * scale for s in right))
        write_float_wav(path, interleaved, channels=2)


def write_float_wav(path, interleaved, channels):
    data = interleaved.tobytes()
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 3, channels, RATE,
                         RATE * channels * 4, channels * 4, 32, b"data", len(data))
    with open(path, "wb") as file:
        file.write(header)
        file.write(data)


def impulse_response(path, seconds, brightness, seed):
    """A room to play in: stereo noise that thins out and darkens as it dies away over the given seconds. Each side
    has its own noise, so the reverb widens what goes through it."""
    rng = random.Random(seed)
    length = samples(seconds)
    rate = math.log(1000) / length
    sides = []
    for _ in range(2):
        tail = [rng.gauss(0, 1) * math.exp(-rate * i) for i in range(length)]
        sides.append(one_pole_lowpass(tail, 2000 + 9000 * brightness))
    peak = max(max(map(abs, side)) for side in sides)
    interleaved = array("f", [0.0]) * (2 * length)
    interleaved[0::2] = array("f", (s / peak for s in sides[0]))
    interleaved[1::2] = array("f", (s / peak for s in sides[1]))
    write_float_wav(path, interleaved, channels=2)
