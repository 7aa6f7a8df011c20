"""Pictures and videos of a chapter, drawn as SVG in the story's art/ folder and rendered here.

A video named NAME.mp4 comes from the scene folder art/NAME/ (layers and scene.json, see publishing/scene.py) or,
when there is none, from the single drawing art/NAME.svg, which breathes as a still. A picture NAME.png comes from
art/NAME.svg. Each is rendered once per publication, however many chapters name it, and all in parallel: the
first chapter of a story starts the renders of every chapter beside it.
"""

import json
import shutil
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from publishing.ffmpeg import ffmpeg
from publishing.scene import Scene, is_scene

STILL_SECONDS = 8
STILL_PUSH = 0.045
PORTRAIT_SIZE = 512
MISSION_ICON_SIZE = 512
OPTION_ICON_SIZE = 256
STAT_ICON_SIZE = 128
COVER_SIZE = (540, 720)

# Videos mostly wait for their parts (publishing/scene.py); pictures are quick.
_pool = ThreadPoolExecutor(max_workers=6)
_renders = {}


class MissingArt(FileNotFoundError):
    """A chapter names a picture or video that has no source in art/."""


def render_image(svg, png, size=None):
    """Draws the SVG straight at the asked size, so small icons stay crisp."""
    scale = ["-width", size, "-height", size] if size else []
    ffmpeg(*scale, "-i", svg, "-frames:v", "1", png)


def render_video(art, name, mp4, work):
    folder = art / Path(name).stem
    if is_scene(folder):
        Scene.load(folder).render(mp4, work / folder.name)
        return
    svg = folder.with_suffix(".svg")
    if not svg.is_file():
        raise MissingArt(f"no art for {name}: expected the scene {folder}/scene.json or the drawing {svg}")
    Scene.still(svg, STILL_SECONDS, STILL_PUSH).render(mp4, work / folder.name)


def _videos(chapter):
    return {seg["videoFile"] for scene in chapter.get("scenes", []) for seg in scene.get("segments", [])
            if seg.get("videoFile")}


def _images(chapter):
    """Every picture the chapter names, with the size it is shown at."""
    clips = [clip for scene in chapter.get("scenes", []) for seg in scene.get("segments", [])
             for clip in seg.get("clips", [])]
    sizes = {}
    for clip in clips:
        for option in clip.get("options", []):
            sizes[option.get("iconFile")] = OPTION_ICON_SIZE
        sizes[clip.get("missionIconFile")] = MISSION_ICON_SIZE
    sizes.update({variable.get("icon"): STAT_ICON_SIZE for variable in chapter.get("variables", [])})
    sizes.update({actor.get("portrait"): PORTRAIT_SIZE for actor in chapter.get("actors", [])})
    return {image: size for image, size in sizes.items() if image}


def _start(kind, art, name, size, work):
    """The render of one file, started once and shared by every chapter that names it."""
    key = (kind, art, name, size)
    if key not in _renders:
        out = work / "rendered" / kind / (f"{size}-{name}" if size else name)
        out.parent.mkdir(parents=True, exist_ok=True)
        if kind == "video":
            job = _pool.submit(render_video, art, name, out, work / "layers")
        else:
            svg = art / (Path(name).stem + ".svg")
            if not svg.is_file():
                raise MissingArt(f"no art for {name}: expected the drawing {svg}")
            job = _pool.submit(render_image, svg, out, size)
        _renders[key] = (job, out)
    return _renders[key]


def _start_chapter(chapter, art, work):
    jobs = [(name, _start("video", art, name, None, work)) for name in sorted(_videos(chapter))]
    jobs += [(name, _start("image", art, name, size, work)) for name, size in sorted(_images(chapter).items())]
    return jobs


def _start_neighbours(art, work):
    """The chapters beside the art folder will ask next: their renders run while this chapter waits."""
    for chapter_json in sorted(art.parent.glob("chapter_*/chapter.json")):
        try:
            chapter = json.loads(chapter_json.read_text(encoding="utf-8"))
            _start_chapter(chapter, art, work)
        except (OSError, ValueError, MissingArt):
            continue  # that chapter's own turn reports what is wrong with it


def render_chapter_art(chapter, art, package, work):
    """Every video into package/Videos and every picture into package/ActorIcons that the chapter names."""
    art = Path(art).resolve()
    jobs = _start_chapter(chapter, art, work)
    _start_neighbours(art, work)
    for name, (job, out) in jobs:
        job.result()
        folder = "Videos" if out.suffix == ".mp4" else "ActorIcons"
        shutil.copy(out, package / folder / name)


def render_cover(svg, jpg):
    width, height = COVER_SIZE
    ffmpeg("-i", svg, "-frames:v", "1", "-vf",
           f"scale={width}:-2,crop={width}:{height}:0:0", "-q:v", "3", jpg)
