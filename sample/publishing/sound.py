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
VORBIS_QUALITY = 5
# Audio publishing shares the machine with the rest of the build.
WORKERS = min(4, os.cpu_count() or 1)

LOUDNESS = re.compile(r"I:\s+(-?[\d.]+|-inf) LUFS")
TRUE_PEAK = re.compile(r"Peak:\s+(-?[\d.]+|-inf) dBFS")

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
    chapters = [json.loads(path.read_text(encoding="utf-8")) for path in sorted(story_dir.glob("chapter_*/chapter.json"))]
    jobs, missing = story_jobs(story_dir, chapters)
    if missing:
        raise SystemExit(f"{story_dir.name}: sounds named by the chapters cannot be made:\n  " + "\n  ".join(missing))
    folder = tempfile.TemporaryDirectory(prefix="sounds-")
    out = Path(folder.name)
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
    if job.kind == "music":
        track = score.parse(Path(job.source).read_text(encoding="utf-8"), Path(job.source).stem)
        music.render(track, dry)
        room = (track.room_seconds, track.room_mix)
        wet = finish(dry, work, room, loop_seconds=track.seconds)
        target, looped = MUSIC_LOUDNESS, True
    elif job.kind == "effect":
        design = effects.parse(Path(job.source).read_text(encoding="utf-8"), Path(job.source).stem)
        effects.render(design, dry)
        wet = finish(dry, work, (design.room_seconds, design.room_mix),
                     loop_seconds=design.seconds if design.loop else None)
        target, looped = EFFECT_LOUDNESS, design.loop
    else:
        settings = json.loads(job.voice)
        spoken = work / "spoken.wav"
        voice.speak(job.text, settings, spoken)
        ffmpeg("-i", spoken, "-filter_complex", voice.SOUNDS[settings["sound"]], "-map", "[voice]",
               "-c:a", "pcm_f32le", dry)
        wet = finish(dry, work, VOICE_ROOM, loop_seconds=None)
        target, looped = VOICE_LOUDNESS, False
    result = out / job.name
    level(wet, result, target, channels=1 if job.kind == "voice" else 2, loop=looped)
    shutil.rmtree(work)
    return result


def finish(dry, work, room, loop_seconds):
    """Puts the sound in its room. A loop is played twice through the room and the second pass kept, so the room's
    ring at the end of the loop also sounds at its start; a one-shot keeps its tail and is faded at the very end."""
    seconds, mix = room
    wet = work / "wet.wav"
    if mix <= 0:
        return dry
    impulse = work / "room.wav"
    synth.impulse_response(impulse, seconds, brightness=0.5, seed=str(dry))
    if loop_seconds:
        chain = (f"[0]asplit[d][w];[w][1]afir=dry=1:wet=1:gtype=none,volume={mix * ROOM_LEVEL}[r];"
                 f"[d][r]amix=inputs=2:normalize=0,atrim=start={loop_seconds}:duration={loop_seconds}[out]")
        ffmpeg("-stream_loop", 1, "-i", dry, "-i", impulse, "-filter_complex", chain, "-map", "[out]",
               "-c:a", "pcm_f32le", wet)
    else:
        chain = (f"[0]apad=pad_dur={seconds},asplit[d][w];[w][1]afir=dry=1:wet=1:gtype=none,volume={mix * ROOM_LEVEL}[r];"
                 f"[d][r]amix=inputs=2:normalize=0,areverse,silenceremove=start_periods=1:start_threshold=-70dB,"
                 f"afade=t=in:d=0.03,areverse[out]")
        ffmpeg("-i", dry, "-i", impulse, "-filter_complex", chain, "-map", "[out]", "-c:a", "pcm_f32le", wet)
    return wet



def measure(wav):
    """Integrated loudness (LUFS) and true peak (dBTP). Silence is padded on, which the loudness gate ignores, so a
    sound shorter than the meter's 400 ms window is measured too."""
    log = ffmpeg_log("-i", wav, "-af", "apad=pad_dur=0.5,ebur128=peak=true", "-f", "null", "-")
    loudness = LOUDNESS.findall(log)
    peak = TRUE_PEAK.findall(log)
    if not loudness or loudness[-1] == "-inf":
        raise ValueError(f"{wav} is silent")
    return float(loudness[-1]), float(peak[-1])


def level(wav, ogg, target, channels, loop):
    """Brings the sound to the target loudness and encodes it. A one-shot's few loudest moments (a click's edge, a
    thunder crack) go through a limiter; a loop only gets as much gain as its peaks allow, since a limiter's memory
    would differ on the two sides of the seam."""
    loudness, peak = measure(wav)
    gain = target - loudness
    if loop:
        chain = f"volume={min(gain, PEAK_CEILING - peak):.2f}dB"
    else:
        chain = f"volume={gain:.2f}dB,alimiter=limit={10 ** (LIMIT / 20):.3f}:level=false:attack=2:release=60"
    ffmpeg("-i", wav, "-af", chain, "-ac", channels, "-c:a", "libvorbis", "-q:a", VORBIS_QUALITY, ogg)
