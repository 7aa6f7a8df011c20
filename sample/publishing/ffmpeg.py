"""The one way the publishing steps run ffmpeg: quiet, never asking, overwriting, failing loudly."""

import subprocess


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", *map(str, args)], check=True)
