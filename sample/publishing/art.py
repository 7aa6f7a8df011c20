"""Pictures and videos of a chapter, drawn as SVG in the story's art/ folder and rendered here."""

from pathlib import Path

from publishing.ffmpeg import ffmpeg

VIDEO_SIZE = (1080, 1920)
VIDEO_SECONDS = 8
VIDEO_FPS = 30
PORTRAIT_SIZE = 512
MISSION_ICON_SIZE = 512
OPTION_ICON_SIZE = 256
STAT_ICON_SIZE = 128


def render_image(svg, png, size=None):
    scale = ["-vf", f"scale={size}:{size}"] if size else []
    ffmpeg("-i", svg, "-frames:v", "1", *scale, png)


def render_video(svg, mp4, work):
    """A still that breathes: the camera eases in and back out, so a looping segment has no seam."""
    still = work / (svg.stem + ".png")
    render_image(svg, still)
    frames = VIDEO_SECONDS * VIDEO_FPS
    width, height = VIDEO_SIZE
    camera = (f"scale={width * 3 // 2}:{height * 3 // 2},"
              f"zoompan=z='1.045-0.045*cos(2*PI*on/{frames})':x='iw/2-(iw/zoom/2)':y='ih*0.42-(ih/zoom*0.42)'"
              f":d=1:s={width}x{height}:fps={VIDEO_FPS},noise=alls=4:allf=t,format=yuv420p")
    ffmpeg("-loop", "1", "-framerate", VIDEO_FPS, "-i", still, "-vf", camera, "-t", VIDEO_SECONDS,
           "-c:v", "libx264", "-preset", "veryfast", "-crf", "26", "-g", VIDEO_FPS, "-movflags", "+faststart", mp4)


def _clips(chapter):
    return [clip for scene in chapter["scenes"] for seg in scene["segments"] for clip in seg.get("clips", [])]


def render_chapter_art(chapter, art, package, work):
    """Every video into package/Videos and every picture into package/ActorIcons that the chapter names."""
    videos = {seg["videoFile"] for scene in chapter["scenes"] for seg in scene["segments"] if seg.get("videoFile")}
    for video in sorted(videos):
        render_video(art / (Path(video).stem + ".svg"), package / "Videos" / video, work)
    sizes = {}
    for clip in _clips(chapter):
        for option in clip.get("options", []):
            sizes[option.get("iconFile")] = OPTION_ICON_SIZE
        sizes[clip.get("missionIconFile")] = MISSION_ICON_SIZE
    sizes.update({variable.get("icon"): STAT_ICON_SIZE for variable in chapter.get("variables", [])})
    sizes.update({actor.get("portrait"): PORTRAIT_SIZE for actor in chapter.get("actors", [])})
    for image, size in sorted((i, s) for i, s in sizes.items() if i):
        render_image(art / (Path(image).stem + ".svg"), package / "ActorIcons" / image, size)


def render_cover(svg, jpg):
    ffmpeg("-i", svg, "-frames:v", "1", "-vf", "crop=1080:1440:0:0,scale=540:720", "-q:v", "3", jpg)
