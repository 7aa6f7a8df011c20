"""The sounds of a story's chapters, made from its sound/ folder: music from scores (sound/music/NAME.score), effects
from designs (sound/effects/NAME.sfx) and voice lines from the beats' own words, spoken in the voices of
sound/voices.json. Each is rendered once for the whole story, in parallel, leveled to one loudness scale and written as
Ogg Vorbis; a chapter's Audio folder then receives the files it names.

Only what a chapter names is made. A name with no source stops publishing with the list of what is missing."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from publishing import effects, music, score, synth, voice
from publishing.ffmpeg import ffmpeg, ffmpeg_log

# Integrated loudness of each kind, in LUFS. The music sits well under the effects and the voices it carries.
MUSIC_LOUDNESS = -24.0
EFFECT_LOUDNESS = -17.0
VOICE_LOUDNESS = -16.0
# True-peak ceiling in dBTP, with room for what the Vorbis encoder adds.
PEAK_CEILING = -1.5
# Where the limiter holds a one-shot's peaks, looked for at four times the rate; under the ceiling, for the encoder.
LIMIT = -2.5
LIMITER_OVERSAMPLING = 4
VOICE_ROOM = (0.5, 0.08)
# The room's answer peaks at this times the room's mix; summed over its length it is far louder than its peak.
ROOM_LEVEL = 0.06
# A sound designed dry still goes through a very small room, which is what makes every sound one pass.
MIN_ROOM_SECONDS = 0.1
# Silence added after a one-shot beyond its room's ring: the convolution leaves out its last block.
ROOM_MARGIN = 0.3
VORBIS_QUALITY = 5
# Audio publishing shares the machine with the rest of the build: half the cores, and never more than eight.
WORKERS = max(1, min(8, (os.cpu_count() or 2) // 2))

LOUDNESS = re.compile(r"I:\s+(-?[\d.]+|-inf) LUFS")
TRUE_PEAK = re.compile(r"Peak:\s+(-?[\d.]+|-inf) dBFS")

JOB_ORDER = ("music", "effect", "voice")

# The sounds made for each story in this run, with the folder that holds them, so each chapter copies its own.
_stories = {}


@dataclass(frozen=True)
class Job:
    """One file to make: its kind ("music", "effect" or "voice"), its file name and what it is made from."""
    kind: str
    name: str
    source: str
    text: str = ""
    voice: str = ""


def chapter_sound_names(chapter):
    """Every audio file a chapter names: its music, its scenes' music, its beats' sounds and voice lines."""
    names = {chapter.get("musicFile")} | {bgm.get("musicFile") for bgm in chapter.get("sceneBgms", [])}
    for clip in _clips(chapter):
        names |= {clip.get("audioFile"), clip.get("voiceFile")}
        names |= {loc.get("voiceFile") for loc in clip.get("voiceClips", [])}
    return sorted(n for n in names if n)


def _clips(chapter):
    return [clip for scene in chapter.get("scenes", []) for seg in scene.get("segments", [])
            for clip in seg.get("clips", [])]


def story_jobs(story_dir, chapters):
    """What to make for the given chapters, and the names that have nothing to be made from. A voice file that beats
    name with different words is reported on the standard error."""
    sound = story_dir / "sound"
    voices = json.loads((sound / "voices.json").read_text(encoding="utf-8")) if (sound / "voices.json").exists() \
        else {}
    jobs, missing = {}, []
    spoken, words = {}, {}
    for chapter in chapters:
        for scene in chapter.get("scenes", []):
            for seg in scene.get("segments", []):
                for clip in seg.get("clips", []):
                    if clip.get("voiceFile"):
                        spoken.setdefault(clip["voiceFile"], clip)
                        words.setdefault(clip["voiceFile"], {}).setdefault(clip.get("voiceSourceText"), scene.get("id"))
    for name, lines in sorted(words.items()):
        if len(lines) > 1:
            # Publishing goes on with the first line, so the chapter still plays; the writer is told which beats clash.
            print(f"warning: {name} is named by beats with {len(lines)} different lines (scenes "
                  f"{', '.join(sorted(map(str, lines.values())))}); each line needs a voiceFile of its own, and all of "
                  "them will say the first", file=sys.stderr)
    for name in sorted({n for chapter in chapters for n in chapter_sound_names(chapter)}):
        stem = Path(name).stem
        if name in spoken:
            clip = spoken[name]
            speaker = clip.get("voiceGenVoiceId") or clip.get("actorId", "")
            if not clip.get("voiceSourceText"):
                missing.append(f"{name}: beat {clip.get('id')!r} has no voiceSourceText")
            elif speaker not in voices:
                missing.append(f"{name}: no voice {speaker!r} in {sound / 'voices.json'}")
            else:
                jobs[name] = Job("voice", name, "", clip["voiceSourceText"], json.dumps(voices[speaker]))
        elif (sound / "music" / f"{stem}.score").exists():
            jobs[name] = Job("music", name, str(sound / "music" / f"{stem}.score"))
        elif (sound / "effects" / f"{stem}.sfx").exists():
            jobs[name] = Job("effect", name, str(sound / "effects" / f"{stem}.sfx"))
        else:
            missing.append(f"{name}: neither {sound / 'music' / (stem + '.score')} nor "
                           f"{sound / 'effects' / (stem + '.sfx')}")
    return list(jobs.values()), missing


def render_story_sounds(story_dir):
    """Makes every sound the story's chapters name, once, and returns where each file is."""
    if story_dir in _stories:
        return _stories[story_dir][1]
    chapters = [json.loads(path.read_text(encoding="utf-8"))
                for path in sorted(story_dir.glob("chapter_*/chapter.json"))]
    jobs, missing = story_jobs(story_dir, chapters)
    if missing:
        raise SystemExit(f"{story_dir.name}: sounds named by the chapters cannot be made:\n  " + "\n  ".join(missing))
    folder = tempfile.TemporaryDirectory(prefix="sounds-")
    out = Path(folder.name)
    # The long renders first, so that the short ones fill in around them rather than trail behind.
    jobs.sort(key=lambda job: JOB_ORDER.index(job.kind))
    try:
        with ProcessPoolExecutor(WORKERS) as pool:
            made = dict(zip((job.name for job in jobs), pool.map(render_job, jobs, [out] * len(jobs))))
    except (ValueError, KeyError, OSError, subprocess.CalledProcessError) as error:
        # A mistake in a score or a design names its file and line; a tool that fails names its command.
        raise SystemExit(f"{story_dir.name}: a sound cannot be made: {error}") from None
    _stories[story_dir] = (folder, made)
    return made


def render_chapter_audio(chapter, story_dir, audio):
    """Every sound file the chapter names, into the package's Audio folder."""
    made = render_story_sounds(story_dir)
    for name in chapter_sound_names(chapter):
        shutil.copy(made[name], audio / name)


def render_job(job, out):
    work = out / (Path(job.name).stem + ".work")
    work.mkdir()
    dry = work / "dry.wav"
    shaping = "[0]anull[shaped]"
    if job.kind == "music":
        track = score.parse(Path(job.source).read_text(encoding="utf-8"), Path(job.source).stem)
        music.render(track, dry)
        room, loop_seconds, target = (track.room_seconds, track.room_mix), track.seconds, MUSIC_LOUDNESS
    elif job.kind == "effect":
        design = effects.parse(Path(job.source).read_text(encoding="utf-8"), Path(job.source).stem)
        effects.render(design, dry)
        room, target = (design.room_seconds, design.room_mix), EFFECT_LOUDNESS
        loop_seconds = design.seconds if design.loop else None
    else:
        settings = json.loads(job.voice)
        voice.speak(job.text, settings, dry)
        shaping = voice.SOUNDS[settings["sound"]]
        room, loop_seconds, target = VOICE_ROOM, None, VOICE_LOUDNESS
    wet = work / "wet.wav"
    loudness, peak = place(dry, shaping, room, loop_seconds, work, wet)
    result = out / job.name
    encode(wet, result, target - loudness, peak, channels=1 if job.kind == "voice" else 2, loop=bool(loop_seconds))
    shutil.rmtree(work)
    return result


def place(dry, shaping, room, loop_seconds, work, wet):
    """Shapes the sound (a voice's character) and puts it in its room, measuring the result as it is written. Returns
    its integrated loudness (LUFS) and true peak (dBTP).

    The room is one convolution whose impulse response carries the dry sound too. A loop is read three times over
    and the middle pass kept, so the room's ring at the end of the loop also sounds at its start (and the last block,
    which the convolution leaves out, falls outside). A one-shot keeps its tail, trimmed where it falls silent; it is
    measured with silence padded on, which the loudness gate ignores, so a sound shorter than the meter's 400 ms
    window is measured too."""
    seconds, mix = room
    impulse = room_file(work.parent, max(seconds, MIN_ROOM_SECONDS), mix * ROOM_LEVEL)
    inputs = ["-i", dry, "-i", impulse]
    if loop_seconds:
        frames = synth.samples(loop_seconds)
        inputs += ["-i", dry, "-i", dry]
        graph = (f"[0][2][3]concat=n=3:v=0:a=1[thrice];{shaping.replace('[0]', '[thrice]', 1)};"
                 f"[shaped][1]afir=gtype=none,atrim=start_sample={frames}:end_sample={2 * frames},"
                 "ebur128=peak=true[out]")
    else:
        graph = (f"{shaping};[shaped]apad=pad_dur={seconds + ROOM_MARGIN}[padded];[padded][1]afir=gtype=none,"
                 "apad=pad_dur=0.5,ebur128=peak=true,"
                 "areverse,silenceremove=start_periods=1:start_threshold=-70dB,afade=t=in:d=0.03,areverse[out]")
    log = ffmpeg_log("-y", *inputs, "-filter_complex", graph, "-map", "[out]", "-c:a", "pcm_f32le", wet)
    return loudness_of(log, wet)


def room_file(out, seconds, wet):
    """The impulse response of a room that rings for the given seconds at the given level, made once for all the
    sounds that use it. Each worker writes it under its own name and moves it into place, so none sees half a file."""
    path = out / f"room-{seconds:.2f}-{wet:.4f}.wav"
    if not path.exists():
        partial = path.with_suffix(f".{os.getpid()}.wav")
        synth.impulse_response(partial, seconds, wet, brightness=0.5, seed=f"room {seconds:.2f}")
        os.replace(partial, path)
    return path


def loudness_of(log, wav):
    loudness, peak = LOUDNESS.findall(log), TRUE_PEAK.findall(log)
    if not loudness or loudness[-1] == "-inf":
        raise ValueError(f"{wav} is silent")
    return float(loudness[-1]), float(peak[-1])


def measure(wav):
    """Integrated loudness (LUFS) and true peak (dBTP) of a finished file."""
    return loudness_of(ffmpeg_log("-i", wav, "-af", "apad=pad_dur=0.5,ebur128=peak=true", "-f", "null", "-"), wav)


def encode(wav, ogg, gain, peak, channels, loop):
    """Applies the gain that brings the sound to its loudness, and encodes it. A one-shot's few loudest moments (a
    click's edge, a thunder crack) go through a limiter, at four times the rate so that it also catches the peaks
    between samples; a loop only gets as much gain as its peaks allow, since a limiter's memory would differ on the
    two sides of the seam."""
    if loop:
        chain = f"volume={min(gain, PEAK_CEILING - peak):.2f}dB"
    else:
        chain = (f"volume={gain:.2f}dB,aresample={LIMITER_OVERSAMPLING * synth.RATE},"
                 f"alimiter=limit={10 ** (LIMIT / 20):.3f}:level=false:attack=2:release=60,aresample={synth.RATE}")
    _encode(wav, ogg, chain, channels)


def _encode(wav, ogg, chain, channels):
    # Bit-exact, so the same sources always give the same bytes (the Ogg stream's serial number is otherwise random).
    ffmpeg("-i", wav, "-af", chain, "-ac", channels, "-c:a", "libvorbis", "-q:a", VORBIS_QUALITY,
           "-fflags", "+bitexact", "-flags:a", "+bitexact", ogg)
