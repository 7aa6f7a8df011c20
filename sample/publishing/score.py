"""Reads a track's score: a small text format a composer can read and write by hand.

    # The main theme: warm, plucked, a walk along the canal.
    # Beats a minute, beats in a bar, bars in the loop; the room rings 2.2 s and is 0.3 of the mix.
    tempo 84
    beats 4
    bars 8
    room 2.2 0.3
    chords | D | Bm | G:2 A:2 | D |

    part tune pluck gain 0.9 pan -0.2
      | F#5:1 A5:0.5 B5 A5:1 F#5 | D5:2 -:2 | ...

    part warmth pad plays chords octave 3 gain 0.4
    part ripple pluck plays arpeggio pattern 1,2,3,2 step 0.5 octave 4

    drums kit gain 0.8
      kick  x...x...x...x...
      hat   ..x...x...x...x.

A note is a pitch and a length in beats (`F#5:1.5`); a note without a length keeps the last one, or fills its bar
when it is alone there; `-` is a rest; chords are written the same way.
Bars are checked to fill the metre. A part or a drum line shorter than the track repeats, so a one-bar riff fills
it. Drum steps are sixteenth notes: `x` a hit, `X` an accent, `o` a soft hit, `.` silence.
"""

import re
from dataclasses import dataclass, field

from publishing.synth import DRUMS

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
    "m9": (0, 3, 7, 10, 14), "sus2": (0, 2, 7), "sus4": (0, 5, 7), "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14),
    "dim": (0, 3, 6), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9),
}
STEPS_PER_BEAT = 4
DRUM_VELOCITIES = {"x": 0.8, "X": 1.0, "o": 0.45}
PITCH = re.compile(r"^([A-G])([#b]?)(-?\d)$")
CHORD = re.compile(r"^([A-G])([#b]?)(.*)$")


class ScoreError(ValueError):
    pass


@dataclass
class Note:
    beat: float
    beats: float
    midi: int
    velocity: float = 1.0


@dataclass
class Part:
    name: str
    instrument: str
    options: dict = field(default_factory=dict)
    notes: list = field(default_factory=list)
    beats: float = 0.0

    def option(self, key, default):
        return type(default)(self.options.get(key, default))


@dataclass
class DrumLine:
    drum: str
    steps: str


@dataclass
class Kit:
    name: str
    options: dict = field(default_factory=dict)
    lines: list = field(default_factory=list)

    def option(self, key, default):
        return type(default)(self.options.get(key, default))


@dataclass
class Score:
    name: str
    tempo: float = 90.0
    beats_per_bar: int = 4
    bars: int = 0
    room_seconds: float = 1.8
    room_mix: float = 0.25
    chords: list = field(default_factory=list)  # (beat, beats, root midi pitch class, intervals)
    parts: list = field(default_factory=list)
    kits: list = field(default_factory=list)

    @property
    def seconds_per_beat(self):
        return 60.0 / self.tempo

    @property
    def total_beats(self):
        return self.bars * self.beats_per_bar

    @property
    def seconds(self):
        return self.total_beats * self.seconds_per_beat


def parse_pitch(text):
    match = PITCH.match(text)
    if not match:
        raise ScoreError(f"{text!r} is not a pitch such as C4, F#5 or Bb3")
    letter, accidental, octave = match.groups()
    shift = {"#": 1, "b": -1, "": 0}[accidental]
    return 12 * (int(octave) + 1) + NOTE_NAMES[letter] + shift


def parse_chord(text):
    match = CHORD.match(text)
    if not match or match.group(3) not in CHORD_QUALITIES:
        raise ScoreError(f"{text!r} is not a chord such as D, Bm, G7, Cmaj7 or Asus4")
    letter, accidental, quality = match.groups()
    root = (NOTE_NAMES[letter] + {"#": 1, "b": -1, "": 0}[accidental]) % 12
    return root, CHORD_QUALITIES[quality]


def split_length(token, last):
    name, _, length = token.partition(":")
    try:
        return name, float(length) if length else last
    except ValueError:
        raise ScoreError(f"{token!r}: the length after ':' must be a number of beats") from None


def read_bars(text, beats_per_bar, on_token):
    """Walks the bars of a line, calling on_token(name, beat, beats) for each token; checks each bar's length."""
    beat, last = 0.0, 1.0
    bars = [bar.split() for bar in text.strip().strip("|").split("|")]
    for bar in bars:
        start = beat
        for token in bar:
            name, last = split_length(token, beats_per_bar if len(bar) == 1 else last)
            on_token(name, beat, last)
            beat += last
        if abs(beat - start - beats_per_bar) > 1e-6:
            raise ScoreError(f"the bar '| {' '.join(bar)} |' lasts {beat - start:g} beats, not {beats_per_bar}")
    return beat


def parse_options(words):
    if len(words) % 2:
        raise ScoreError(f"options come in pairs of a name and a value, not {' '.join(words)!r}")
    return dict(zip(words[0::2], words[1::2]))


def parse(text, name):
    score = Score(name)
    current = None
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.rstrip()
        # Only whole lines are comments: '#' also writes a sharp.
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        words = line.split()
        try:
            current = _read_line(score, current, line, words)
        except ScoreError as error:
            raise ScoreError(f"{name}, line {number}: {error}") from None
    _check(score)
    return score


def _read_line(score, current, line, words):
    keyword = words[0]
    if line.lstrip().startswith("|"):
        if not isinstance(current, Part):
            raise ScoreError("a line of bars must follow a 'part' line")
        _add_notes(score, current, line)
        return current
    if isinstance(current, Kit) and line[0].isspace():
        if keyword not in DRUMS or len(words) != 2:
            raise ScoreError(f"a drum line is a drum ({', '.join(sorted(DRUMS))}) and its steps")
        if set(words[1]) - set(DRUM_VELOCITIES) - {"."}:
            raise ScoreError(f"drum steps are x, X, o and '.', not {words[1]!r}")
        current.lines.append(DrumLine(keyword, words[1]))
        return current
    if keyword == "tempo":
        score.tempo = float(words[1])
    elif keyword == "beats":
        score.beats_per_bar = int(words[1])
    elif keyword == "bars":
        score.bars = int(words[1])
    elif keyword == "room":
        score.room_seconds, score.room_mix = float(words[1]), float(words[2])
    elif keyword == "chords":
        # A second chords line carries on after the first.
        offset = sum(chord[1] for chord in score.chords)

        def on_chord(chord, beat, beats):
            score.chords.append((offset + beat, beats, *parse_chord(chord)))
        read_bars(line.split(None, 1)[1], score.beats_per_bar, on_chord)
    elif keyword == "part":
        if len(words) < 3:
            raise ScoreError("a part needs a name and an instrument")
        part = Part(words[1], words[2], parse_options(words[3:]))
        score.parts.append(part)
        return part
    elif keyword == "drums":
        kit = Kit(words[1], parse_options(words[2:]))
        score.kits.append(kit)
        return kit
    else:
        raise ScoreError(f"unknown word {keyword!r}")
    return None


def _add_notes(score, part, line):
    def on_note(name, beat, beats):
        if name != "-":
            part.notes.append(Note(part.beats + beat, beats, parse_pitch(name)))
    part.beats += read_bars(line, score.beats_per_bar, on_note)


def _check(score):
    if score.bars <= 0:
        raise ScoreError(f"{score.name}: 'bars' must give the length of the loop")
    total = score.total_beats
    chord_beats = sum(chord[1] for chord in score.chords)
    if score.chords and abs(total % chord_beats) > 1e-6:
        raise ScoreError(f"{score.name}: the chords last {chord_beats:g} beats, which does not divide {total:g}")
    for part in score.parts:
        plays = part.options.get("plays")
        if plays and not score.chords:
            raise ScoreError(f"{score.name}: part {part.name} plays {plays}, but the score has no chords")
        if not plays and (part.beats <= 0 or abs(total % part.beats) > 1e-6):
            raise ScoreError(f"{score.name}: part {part.name} lasts {part.beats:g} beats, which does not divide "
                             f"the {total:g} beats of the track")
