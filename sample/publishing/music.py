"""Plays a score into a dry stereo mix that loops: every note that rings past the end of the loop is carried over to
its start, so the seam cannot be heard."""

import random

from publishing import synth
from publishing.score import DRUM_VELOCITIES, STEPS_PER_BEAT, Note

# Players are never exactly on the beat or equally loud; this much keeps the parts alive without sounding sloppy.
TIMING_SPREAD = 0.006
VELOCITY_SPREAD = 0.12


def chord_notes(score, part):
    """The notes of a part that plays the chords: held whole, or broken into an arpeggio."""
    octave = part.option("octave", 4)
    notes = []
    for beat, beats, root, intervals in _chords_over_track(score):
        base = 12 * (octave + 1) + root
        tones = [base + i for i in intervals]
        if part.options["plays"] == "chords":
            notes.extend(Note(beat, beats, tone) for tone in tones)
        elif part.options["plays"] == "arpeggio":
            pattern = [int(n) for n in part.options.get("pattern", "1,2,3,2").split(",")]
            step = part.option("step", 0.5)
            for k in range(int(round(beats / step))):
                degree = pattern[k % len(pattern)] - 1
                tone = tones[degree % len(tones)] + 12 * (degree // len(tones))
                notes.append(Note(beat + k * step, step * part.option("hold", 1.5), tone))
        elif part.options["plays"] == "roots":
            notes.append(Note(beat, beats, base))
        else:
            raise ValueError(f"part {part.name} plays {part.options['plays']!r}: chords, arpeggio or roots")
    return notes


def _chords_over_track(score):
    span = sum(chord[1] for chord in score.chords)
    for repeat in range(int(round(score.total_beats / span))):
        for beat, beats, root, intervals in score.chords:
            yield beat + repeat * span, beats, root, intervals


def _repeated(notes, span, total):
    return [Note(n.beat + r * span, n.beats, n.midi, n.velocity) for r in range(int(round(total / span)))
            for n in notes]


def render(score, wav):
    rng = random.Random(score.name)
    bus = synth.StereoBus(score.seconds, wrap=True)
    beat_seconds = score.seconds_per_beat
    cache = {}
    for part in score.parts:
        instrument = synth.INSTRUMENTS.get(part.instrument)
        if instrument is None:
            raise ValueError(f"{score.name}: part {part.name} has no instrument called {part.instrument!r}; "
                             f"there are {', '.join(sorted(synth.INSTRUMENTS))}")
        notes = chord_notes(score, part) if "plays" in part.options else \
            _repeated(part.notes, part.beats, score.total_beats)
        gain, pan = part.option("gain", 0.8), part.option("pan", 0.0)
        transpose = part.option("transpose", 0)
        for note in notes:
            midi = note.midi + transpose
            length = synth.samples(note.beats * beat_seconds)
            key = (part.instrument, midi, length)
            if key not in cache:
                cache[key] = instrument(synth.note_frequency(midi), length, 1.0, random.Random(f"{score.name}{key}"))
            at = note.beat * beat_seconds + rng.uniform(0, TIMING_SPREAD)
            bus.add(cache[key], at, gain * note.velocity * (1 - rng.random() * VELOCITY_SPREAD), pan)
    for kit in score.kits:
        _play_kit(score, kit, bus, rng)
    bus.write(wav)


def _play_kit(score, kit, bus, rng):
    step_seconds = score.seconds_per_beat / STEPS_PER_BEAT
    total_steps = score.total_beats * STEPS_PER_BEAT
    gain, pan = kit.option("gain", 0.8), kit.option("pan", 0.0)
    hits = {}
    for line in kit.lines:
        for step in range(int(total_steps)):
            mark = line.steps[step % len(line.steps)]
            if mark == ".":
                continue
            key = (line.drum, mark)
            if key not in hits:
                hits[key] = synth.DRUMS[line.drum](DRUM_VELOCITIES[mark],
                                                    random.Random(f"{score.name}{key}"))
            # Hats and shakers sit a little to one side of the kit, as on a real stage.
            side = 0.25 if line.drum in ("hat", "openhat", "shaker") else 0.0
            bus.add(hits[key], step * step_seconds + rng.uniform(0, TIMING_SPREAD / 2),
                    gain * (1 - rng.random() * VELOCITY_SPREAD), max(-1.0, min(1.0, pan + side)))
