"""A layered illustration brought to life: each layer drawn on its own, moved at its own depth, composed into video.

A scene is a folder in the story's art/ folder, named after the video, holding its layer SVGs and scene.json:

    {
      "seconds": 8,                      the clip's length
      "once": false,                     true: a one-way move that plays once; false: every motion loops
      "camera": {
        "push": 0.05,                    how far the camera moves in (0.05: the picture grows 5 %)
        "pan": [40, 0],                  how far it travels sideways and up, in pixels at depth 1
        "drift": [6, 10]                 a slow hand-held sway, in pixels at depth 1
      },
      "layers": [                        back to front
        {"svg": "sky.svg", "depth": 0.1},                   depth 0 stands still, 1 is the focus plane
        {"svg": "lamps.svg", "depth": 0.6, "flicker": 0.3}, its light breathes by this share
        {"svg": "steam.svg", "depth": 0.7, "bob": [10, 24], "cycles": 2},   floats on its own
        {"svg": "boat.svg", "depth": 0.6, "enter": [-400, 0]},   a one-way clip: slides in from this far off
                                                            (for a layer that is mostly clear around its subject)
        {"svg": "rain.svg", "fall": [1, -6]}                slides across the lens, wrapping: whole frames per
                                                            clip, to the left and up (negative: right, down);
                                                            the drawing must tile (a pattern that divides 1080x1920)
      ]
    }

Every layer is drawn on the same 1080x1920 stage. The camera never shows the stage's edges: the layers are
rendered a little larger than the frame, so keep a margin of about 6 % around the stage for bleed. A layer may
name a drawing in another scene's folder ("../market_rain/sky.svg") to share it.

In a loop every motion is a whole number of cycles over the clip, so its last frame meets its first. A one-way
clip eases from its first framing to its last.
"""

import json
import os
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from publishing.ffmpeg import ffmpeg

FRAME = (1080, 1920)
FPS = 30
# Glows are soft by nature: drawn at this fraction of the size, their breathing costs almost nothing.
GLOW_SCALE = 8
# Room left beyond the largest travel, so rounding never shows an edge.
BLEED_MARGIN = 0.01
FLICKER_HARMONICS = ((3, 0.55), (7, 0.3), (11, 0.15))
# A clip is rendered in this many parts side by side: ffmpeg stacks the layers of a frame on one core.
PARTS = 4
# Parts of all clips share these workers, so that a publication never runs more encoders than the machine holds
# (each holds every layer of its scene in memory).
_part_workers = ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 4))
X264_THREADS = 2


class SceneError(ValueError):
    """A scene folder that cannot be rendered; the message names the file and what is wrong."""


def _number(value, where, lowest=None):
    if not isinstance(value, (int, float)) or isinstance(value, bool) or (lowest is not None and value < lowest):
        raise SceneError(f"{where}: expected a number{'' if lowest is None else f' of at least {lowest}'}")
    return float(value)


def _pair(value, where):
    if not isinstance(value, list) or len(value) != 2:
        raise SceneError(f"{where}: expected two numbers [x, y]")
    return tuple(_number(v, where) for v in value)


class Layer:
    def __init__(self, record, folder, where):
        if not isinstance(record, dict) or not isinstance(record.get("svg"), str):
            raise SceneError(f"{where}: a layer needs \"svg\", the name of its drawing")
        self.svg = folder / record["svg"]
        if not self.svg.is_file():
            raise SceneError(f"{where}: {self.svg} does not exist")
        self.depth = _number(record.get("depth", 1), f"{where} depth", 0)
        self.flicker = _number(record.get("flicker", 0), f"{where} flicker", 0)
        self.bob = _pair(record.get("bob", [0, 0]), f"{where} bob")
        self.cycles = int(_number(record.get("cycles", 1), f"{where} cycles", 1))
        self.fall = tuple(int(v) for v in _pair(record.get("fall", [0, 0]), f"{where} fall"))
        self.enter = _pair(record.get("enter", [0, 0]), f"{where} enter")

    @property
    def falls(self):
        return self.fall != (0, 0)


class Scene:
    def __init__(self, record, folder, where):
        if not isinstance(record, dict):
            raise SceneError(f"{where}: expected an object")
        self.seconds = _number(record.get("seconds", 8), f"{where} seconds", 1)
        self.once = bool(record.get("once", False))
        camera = record.get("camera", {})
        if not isinstance(camera, dict):
            raise SceneError(f"{where} camera: expected an object")
        self.push = _number(camera.get("push", 0), f"{where} camera push", 0)
        self.pan = _pair(camera.get("pan", [0, 0]), f"{where} camera pan")
        self.drift = _pair(camera.get("drift", [0, 0]), f"{where} camera drift")
        layers = record.get("layers")
        if not isinstance(layers, list) or not layers:
            raise SceneError(f"{where}: \"layers\" must list at least one layer")
        self.layers = [Layer(layer, folder, f"{where} layer {i + 1}") for i, layer in enumerate(layers)]

    @classmethod
    def load(cls, folder):
        """The scene of a folder, from its scene.json."""
        path = folder / "scene.json"
        try:
            record = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, json.JSONDecodeError) as error:
            raise SceneError(f"{path}: {error}") from error
        return cls(record, folder, str(path))

    @classmethod
    def still(cls, svg, seconds, push):
        """One drawing that breathes: the camera eases in and back out."""
        record = {"seconds": seconds, "camera": {"push": push}, "layers": [{"svg": svg.name}]}
        return cls(record, svg.parent, str(svg))

    @property
    def frames(self):
        return round(self.seconds * FPS)

    def overscan(self):
        """How much larger than the frame the layers are rendered, so that no move shows an edge."""
        width, height = FRAME
        needed = 1.0
        for layer in self.layers:
            if layer.falls:
                continue
            travel_x = layer.depth * (abs(self.pan[0]) + abs(self.drift[0])) + abs(layer.bob[0])
            travel_y = layer.depth * (abs(self.pan[1]) + abs(self.drift[1])) + abs(layer.bob[1])
            needed = max(needed, 1 + 2 * travel_x / width, 1 + 2 * travel_y / height)
        return needed + BLEED_MARGIN

    # The camera's course as ffmpeg expressions of a clock in seconds from the clip's start.
    def _phase(self, clock, cycles=1):
        return f"(2*PI*{cycles}*{clock}/{self.seconds})"

    def _progress(self, clock):
        """0 to 1 over the clip: eased for a one-way move, out and back for a loop."""
        if self.once:
            u = f"min({clock}/{self.seconds},1)"
            return f"({u}*{u}*(3-2*{u}))"
        return f"((1-cos{self._phase(clock)})/2)"

    def _travel(self, axis, clock):
        """Where the camera stands on one axis, in pixels at depth 1: the pan, and a drift that traces a figure
        of eight (twice as fast across as up and down)."""
        swing = f"(2*{self._progress(clock)}-1)" if self.once else f"sin{self._phase(clock)}"
        drift = f"sin{self._phase(clock, 2)}" if axis == 0 else f"cos{self._phase(clock)}"
        return f"({self.pan[axis]}*{swing}+{self.drift[axis]}*{drift})"

    def _place(self, layer, full, box, clock):
        """Overlay position of a layer: centred, shifted by the camera's travel at its depth and its own bob.
        A trimmed layer keeps its place in the full drawing through its box's corner."""
        if layer.falls:
            return "x=0:y=0"
        own = [f"{layer.bob[0]}*sin{self._phase(clock, layer.cycles)}",
               f"{layer.bob[1]}*cos{self._phase(clock, layer.cycles)}"]
        if self.once:
            own = [f"{own[axis]}+{layer.enter[axis]}*(1-{self._progress(clock)})" for axis in (0, 1)]
        return (f"x='(W-{full[0]})/2+{box[0]}-{layer.depth}*{self._travel(0, clock)}+{own[0]}'"
                f":y='(H-{full[1]})/2+{box[1]}-{layer.depth}*{self._travel(1, clock)}+{own[1]}'")

    def _push(self, clock):
        """The camera moving in, applied to the stacked frame."""
        zoom = f"1+{self.push}*{self._progress(clock)}"
        return (f"zoompan=z='{zoom}':x='(iw-iw/zoom)/2':y='(ih-ih/zoom)*0.45':d=1"
                f":s={FRAME[0]}x{FRAME[1]}:fps={FPS}")

    def _flicker(self, layer, clock):
        wave = "+".join(f"{weight}*sin{self._phase(clock, cycles)}" for cycles, weight in FLICKER_HARMONICS)
        gain = f"(1-{layer.flicker / 2}+{layer.flicker / 2}*({wave}))"
        return f"geq=lum='lum(X,Y)':cb='cb(X,Y)':cr='cr(X,Y)':a='alpha(X,Y)*{gain}'"

    def _draw_layers(self, work, big):
        """Each layer as an image with alpha, at the size it is moved at, trimmed to what it shows: a layer is
        stacked on every frame, and most are clear over most of the stage."""
        drawings = []
        for index, layer in enumerate(self.layers):
            full = FRAME if layer.falls else big
            size = (full[0] // GLOW_SCALE, full[1] // GLOW_SCALE) if layer.flicker else full
            image = work / f"{index:02d}-{layer.svg.stem}.png"
            ffmpeg("-width", size[0], "-height", size[1], "-keep_ar", 0, "-i", layer.svg, "-frames:v", "1", image)
            box = (0, 0, *full)
            if not layer.falls and not layer.flicker:
                box = _visible_box(image, full)
                if box != (0, 0, *full):
                    x, y, w, h = box
                    trimmed = image.with_name(image.stem + "-trimmed.png")
                    ffmpeg("-i", image, "-vf", f"crop={w}:{h}:{x}:{y}", "-frames:v", "1", trimmed)
                    image = trimmed
            drawings.append((image, full, box))
        return drawings

    def _render_part(self, images, first, count, mp4):
        """Frames first to first + count - 1 of the clip. Every motion is a function of the clock, so a part
        starts exactly where the one before it ends."""
        start = first / FPS
        # Each filter counts its own time from the part's start: t and T in seconds, on in frames.
        clocks = {"t": f"(t+{start})", "T": f"(T+{start})", "on": f"(on/{FPS}+{start})"}
        width, height = FRAME
        inputs, chains = [], []
        for index, (layer, (image, full, _)) in enumerate(zip(self.layers, images)):
            inputs += ["-i", image]
            # Converted once, before the loop repeats the picture.
            steps = ["format=yuva420p", "loop=loop=-1:size=1:start=0", f"setpts=N/{FPS}/TB"]
            if layer.flicker:
                steps += [self._flicker(layer, clocks["T"]), f"scale={full[0]}:{full[1]}:flags=bilinear"]
            if layer.falls:
                speed = [layer.fall[axis] / self.frames for axis in (0, 1)]
                steps.append(f"scroll=h={speed[0]}:v={speed[1]}"
                             f":hpos={(speed[0] * first) % 1}:vpos={(speed[1] * first) % 1}")
            chains.append(f"[{index}:v]{','.join(steps)}[l{index}]")
        stack = f"color=black:s={width}x{height}:r={FPS}:d={self.seconds},format=yuv420p[s0]"
        for index, (layer, (_, full, box)) in enumerate(zip(self.layers, images)):
            place = self._place(layer, full, box, clocks["t"])
            stack += f";[s{index}][l{index}]overlay={place}:shortest=1[s{index + 1}]"
        last = len(self.layers)
        graph = ";".join(chains) + ";" + stack + f";[s{last}]{self._push(clocks['on'])},format=yuv420p[out]"
        ffmpeg(*inputs, "-filter_complex", graph, "-map", "[out]", "-frames:v", count, "-r", FPS,
               "-c:v", "libx264", "-threads", X264_THREADS, "-preset", "veryfast", "-crf", "23", "-g", FPS,
               "-pix_fmt", "yuv420p", mp4)

    def render(self, mp4, work):
        """Draws the layers, renders the clip in parts side by side, and joins them into one H.264 file that
        starts playing before it has fully downloaded."""
        work.mkdir(parents=True, exist_ok=True)
        scale = self.overscan()
        big = (2 * round(FRAME[0] * scale / 2), 2 * round(FRAME[1] * scale / 2))
        images = self._draw_layers(work, big)
        bounds = [round(part * self.frames / PARTS) for part in range(PARTS + 1)]
        parts = [(work / f"part{part}.mp4", bounds[part], bounds[part + 1] - bounds[part]) for part in range(PARTS)]
        for job in [_part_workers.submit(self._render_part, images, first, count, part)
                    for part, first, count in parts]:
            job.result()
        listing = work / "parts.txt"
        listing.write_text("".join(f"file '{part.name}'\n" for part, _, _ in parts))
        ffmpeg("-f", "concat", "-safe", 0, "-i", listing, "-c", "copy", "-movflags", "+faststart", mp4)


def _visible_box(image, size):
    """The rectangle (x, y, width, height) of an image that holds every pixel that is not fully clear, with even
    corners and sizes for the yuv420 planes; the whole image when nothing can be trimmed."""
    probe = subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-i", str(image), "-vf", "alphaextract,bbox=min_val=1",
                            "-f", "null", "-"], capture_output=True, text=True, check=True)
    found = re.search(r"x1:(\d+) x2:(\d+) y1:(\d+) y2:(\d+)", probe.stderr)
    if not found:
        return (0, 0, *size)
    x1, x2, y1, y2 = map(int, found.groups())
    x1, y1 = x1 // 2 * 2, y1 // 2 * 2
    width, height = min(size[0] - x1, (x2 - x1 + 2) // 2 * 2), min(size[1] - y1, (y2 - y1 + 2) // 2 * 2)
    return (x1, y1, width, height)


def is_scene(folder: Path):
    return (folder / "scene.json").is_file()
