"""Reads and plays a sound effect's design: layers of noise, crackle, tones, struck partials, instruments and drums,
each shaped by its own filters and envelope, mixed into one stereo sound.

    # A kettle coming to the boil.
    length 3.5
    loop no
    room 0.8 0.15
    layer noise colour pink bandpass 2300 q 3 gain 0.3 env 0:0,2:0.6,3.5:1
    layer tone wave sine freq 1900 to 2350 vibrato 6 depth 0.004 at 0.8 gain 0.5

`length` is the whole sound in seconds, `loop yes` makes it seamless end to start, `room` is the seconds a room
rings and its share of the mix. A layer starts `at` a time and lasts `for` seconds (to the end when not given).
Its `env` is a list of time:level points from its own start; `vibrato` sways a tone's pitch that many times a second
by `depth`, `hop` jumps it at random between `low` and `high`. Filters: `highpass`, `lowpass`, `bandpass` with `q`.
`flutter` makes the level wander that many times a second by `amount`; `gate` chops it that many times a second,
open for the `duty` share of each cycle.
"""

import math
import random
from dataclasses import dataclass, field

from publishing import synth
from publishing.score import parse_pitch

TEXT_KEYS = {"colour", "wave", "env", "parts", "note"}
KINDS = {"noise", "crackle", "tone", "partials"} | synth.INSTRUMENTS.keys() | synth.DRUMS.keys()


class EffectError(ValueError):
    pass


@dataclass
class Layer:
    kind: str
    settings: dict

    def get(self, key, default=None):
        return self.settings.get(key, default)


@dataclass
class Effect:
    name: str
    seconds: float = 1.0
    loop: bool = False
    room_seconds: float = 0.0
    room_mix: float = 0.0
    layers: list = field(default_factory=list)


def parse(text, name):
    effect = Effect(name)
    for number, raw in enumerate(text.splitlines(), start=1):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        try:
            _read_line(effect, words)
        except (EffectError, ValueError, IndexError) as error:
            raise EffectError(f"{name}, line {number}: {error}") from None
    if not effect.layers:
        raise EffectError(f"{name}: an effect needs at least one layer")
    return effect


def _read_line(effect, words):
    keyword = words[0]
    if keyword == "length":
        effect.seconds = float(words[1])
    elif keyword == "loop":
        effect.loop = words[1] == "yes"
    elif keyword == "room":
        effect.room_seconds, effect.room_mix = float(words[1]), float(words[2])
    elif keyword == "layer":
        kind = words[1]
        if kind not in KINDS:
            raise EffectError(f"no layer kind {kind!r}; there are {', '.join(sorted(KINDS))}")
        pairs = words[2:]
        if len(pairs) % 2:
            raise EffectError("layer settings come in pairs of a name and a value")
        settings = {k: v if k in TEXT_KEYS else float(v) for k, v in zip(pairs[0::2], pairs[1::2])}
        effect.layers.append(Layer(kind, settings))
    else:
        raise EffectError(f"unknown word {keyword!r}")


def envelope_points(text):
    points = []
    for point in text.split(","):
        t, _, level = point.partition(":")
        points.append((float(t), float(level)))
    return points


def _source(layer, length, rng):
    kind = layer.kind
    if kind == "noise":
        return synth.NOISES[layer.get("colour", "white")](length, rng)
    if kind == "crackle":
        return synth.crackle(length, layer.get("density", 40), rng, layer.get("pop", 0.004))
    if kind == "tone":
        return _tone(layer, length, rng)
    if kind == "partials":
        parts = [tuple(float(v) for v in part.split("/")) for part in layer.get("parts").split(",")]
        return synth.partials(layer.get("freq", 220), parts, length)
    if kind in synth.DRUMS:
        return synth.DRUMS[kind](1.0, rng)
    frequency = synth.note_frequency(parse_pitch(layer.get("note"))) if "note" in layer.settings \
        else layer.get("freq", 440)
    return synth.INSTRUMENTS[kind](frequency, length, 1.0, rng)


def _tone(layer, length, rng):
    wave = synth.WAVES[layer.get("wave", "sine")]
    start = layer.get("freq", 440)
    end = layer.get("to", start)
    vibrato_rate, vibrato_depth = layer.get("vibrato", 0), layer.get("depth", 0)
    hop_rate = layer.get("hop", 0)
    low, high = layer.get("low", start), layer.get("high", start * 2)
    out, phase, frequency = [], 0.0, start
    hop_every = int(synth.RATE / hop_rate) if hop_rate else 0
    for i in range(length):
        if hop_every:
            if i % hop_every == 0:
                frequency = rng.uniform(low, high)
        else:
            frequency = start * (end / start) ** (i / length)
        if vibrato_depth:
            frequency *= 1 + vibrato_depth * math.sin(synth.TWO_PI * vibrato_rate * i / synth.RATE)
        phase += frequency / synth.RATE
        out.append(wave(phase % 1.0))
    return out


def _shape(layer, sound, rng):
    for kind in ("highpass", "lowpass"):
        if kind in layer.settings:
            sound = synth.biquad(sound, kind, layer.get(kind))
    if "bandpass" in layer.settings:
        sound = synth.biquad(sound, "bandpass", layer.get("bandpass"), layer.get("q", 1.0))
    if "drive" in layer.settings:
        sound = synth.soft_clip(sound, layer.get("drive"))
    length = len(sound)
    if "env" in layer.settings:
        sound = synth.apply(sound, synth.breakpoints(envelope_points(layer.get("env")), length))
    if "flutter" in layer.settings:
        sound = synth.apply(sound, synth.wander(length, layer.get("flutter"), rng, layer.get("amount", 0.7)))
    if "gate" in layer.settings:
        period = synth.RATE / layer.get("gate")
        duty = layer.get("duty", 0.5)
        sound = [s if (i % period) < period * duty else 0.0 for i, s in enumerate(sound)]
    return sound


def render(effect, wav):
    bus = synth.StereoBus(effect.seconds, wrap=effect.loop)
    for index, layer in enumerate(effect.layers):
        rng = random.Random(f"{effect.name}/{index}")
        at = layer.get("at", 0.0)
        length = synth.samples(layer.get("for", effect.seconds - at))
        sound = _shape(layer, _source(layer, length, rng), rng)
        bus.add(sound, at, layer.get("gain", 1.0), layer.get("pan", 0.0))
    bus.write(wav)
