"""Speaks a voice line with espeak-ng and gives it its character's sound: the story's voices.json names, for each
voice, the espeak-ng voice, its pitch and speed, and one of the sounds below."""

import subprocess

# Filter graphs for ffmpeg, each taking the spoken line as [0] and leaving the voice in [shaped].
SOUNDS = {
    # A forty-year-old kitchen robot, warm rather than menacing: a full low-middle, a short metal comb (the voice
    # rings inside a copper body), a little doubling from a worn speaker, the highs rounded off, and the level
    # evened as a speaker's amplifier would.
    "robot": "[0]aresample=44100,highpass=f=110,equalizer=f=240:t=q:w=1.2:g=4,asplit[dry][body];"
             "[body]aecho=0.8:0.8:2.6|4.3:0.55|0.4,highpass=f=500[metal];"
             "[dry][metal]amix=inputs=2:weights=1 0.55:normalize=0,"
             "chorus=0.7:0.9:18:0.3:0.35:1.2,lowpass=f=7200,equalizer=f=3200:t=q:w=1.5:g=2,"
             "acompressor=threshold=0.1:ratio=3:attack=5:release=120:makeup=2[shaped]",
    # An old recording replayed through the robot: a narrow band, the slow waver of worn tape, and the same copper
    # ring, fainter.
    "memory": "[0]aresample=44100,highpass=f=280,lowpass=f=3600,vibrato=f=0.7:d=0.04,asplit[dry][body];"
              "[body]aecho=0.8:0.8:2.6:0.4,highpass=f=500[metal];"
              "[dry][metal]amix=inputs=2:weights=1 0.3:normalize=0,equalizer=f=1200:t=q:w=1:g=3,"
              "acompressor=threshold=0.1:ratio=3:attack=5:release=120:makeup=2[shaped]",
}


def speak(text, settings, wav):
    """The plain synthetic line, before its sound: espeak-ng reads the text with the voice's settings."""
    if settings["sound"] not in SOUNDS:
        raise ValueError(f"voice sound {settings['sound']!r} is not one of {', '.join(sorted(SOUNDS))}")
    subprocess.run(["espeak-ng", "-v", settings["voice"], "-p", str(settings["pitch"]), "-s", str(settings["speed"]),
                    "-w", str(wav), "--", text], check=True, stdout=subprocess.DEVNULL)
