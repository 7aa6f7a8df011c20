"""The one way the publishing steps run ffmpeg: quiet, never asking, overwriting, failing loudly."""

import subprocess


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", *map(str, args)], check=True)


def ffmpeg_log(*args):
    """Runs ffmpeg for what it reports rather than what it writes (a measurement, say) and returns its log."""
    run = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-nostdin", *map(str, args)], check=True,
                         capture_output=True, text=True)
    return run.stderr
