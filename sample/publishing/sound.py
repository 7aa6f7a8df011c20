"""The sounds of a story's chapters, made from its sound/ folder: music from scores (sound/music/NAME.score), effects
from designs (sound/effects/NAME.sfx) and voice lines from the beats' own words, spoken in the voices of
sound/voices.json. Each is rendered once for the whole story, in parallel, leveled to one loudness scale and written as
Ogg Vorbis; a chapter's Audio folder then receives the files it names.

Only what a chapter names is made. A name with no source stops publishing with the list of what is missing."""

import json
import os
import re
import shutil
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
# Where the limiter holds a one-shot's sample peaks: a little under the ceiling, since true peaks run higher.
LIMIT = -2.5
VOICE_ROOM = (0.5, 0.08)
# The impulse response is normalised to a peak of 1; summed over its length it is far louder than the dry sound.
ROOM_LEVEL = 0.06
# A sound designed dry still goes through a very small room, which is what makes every sound one pass.
MIN_ROOM_SECONDS = 0.1
VORBIS_QUALITY = 5
# Audio publishing shares the machine with the rest of the build.
WORKERS = min(4, os.cpu_count() or 1)

LOUDNESS = re.compile(r"I:\s+(-?[\d.]+|-inf) LUFS")
TRUE_PEAK = re.compile(r"Peak:\s+(-?[\d.]+|-inf) dBFS")

JOB_ORDER = ("music", "effect", "voice")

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
    """What to make for the given chapters, and the names that have nothing to be made from."""
    sound = story_dir / "sound"
    voices = json.loads((sound / "voices.json").read_text(encoding="utf-8")) if (sound / "voices.json").exists() \
        else {}
    jobs, missing = {}, []
    spoken = {}
    for chapter in chapters:
        for clip in _clips(chapter):
            if clip.get("voiceFile"):
                spoken[clip["voiceFile"]] = clip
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
    with ProcessPoolExecutor(WORKERS) as pool:
        made = dict(zip((job.name for job in jobs), pool.map(render_job, jobs, [out] * len(jobs))))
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

    A loop is played twice through the room and the second pass kept, so the room's ring at the end of the loop also
    sounds at its start. A one-shot keeps its tail, trimmed where it falls silent; it is measured with silence padded
    on, which the loudness gate ignores, so a sound shorter than the meter's 400 ms window is measured too."""
    seconds, mix = room
    impulse = room_file(work.parent, max(seconds, MIN_ROOM_SECONDS))
    tail = "" if loop_seconds else f"apad=pad_dur={seconds},"
    placed = (f"{shaping};[shaped]{tail}asplit[d][w];[w][1]afir=dry=1:wet=1:gtype=none,volume={mix * ROOM_LEVEL}[r];"
              "[d][r]amix=inputs=2:normalize=0")
    if loop_seconds:
        inputs = ["-stream_loop", 1, "-i", dry]
        graph = f"{placed},atrim=start={loop_seconds}:duration={loop_seconds},ebur128=peak=true[out]"
    else:
        inputs = ["-i", dry]
        graph = (f"{placed},apad=pad_dur=0.5,ebur128=peak=true,"
                 "areverse,silenceremove=start_periods=1:start_threshold=-70dB,afade=t=in:d=0.03,areverse[out]")
    log = ffmpeg_log("-y", *inputs, "-i", impulse, "-filter_complex", graph, "-map", "[out]", "-c:a", "pcm_f32le",
                     wet)
    return loudness_of(log, wet)


def room_file(out, seconds):
    """The impulse response of a room that rings for the given seconds, made once for all the sounds that use it.
    Each worker writes it under its own name and moves it into place, so two never see half a file."""
    path = out / f"room-{seconds:.2f}.wav"
    if not path.exists():
        partial = out / f"room-{seconds:.2f}.{os.getpid()}.wav"
        synth.impulse_response(partial, seconds, brightness=0.5, seed=f"room {seconds:.2f}")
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
    click's edge, a thunder crack) go through a limiter; a loop only gets as much gain as its peaks allow, since a
    limiter's memory would differ on the two sides of the seam."""
    if loop:
        chain = f"volume={min(gain, PEAK_CEILING - peak):.2f}dB"
    else:
        chain = f"volume={gain:.2f}dB,alimiter=limit={10 ** (LIMIT / 20):.3f}:level=false:attack=2:release=60"
    # Bit-exact, so the same sources always give the same bytes (the Ogg stream's serial number is otherwise random).
    ffmpeg("-i", wav, "-af", chain, "-ac", channels, "-c:a", "libvorbis", "-q:a", VORBIS_QUALITY,
           "-fflags", "+bitexact", "-flags:a", "+bitexact", ogg)
