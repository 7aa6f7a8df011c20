"""Music and sound effects of a chapter, synthesised here."""

from publishing.ffmpeg import ffmpeg

SOUNDS = {
    # A slow minor pad over a low sea hiss; 32 s, so it loops without being noticed.
    "harbour_theme.ogg": ["-f", "lavfi", "-i",
                          "aevalsrc='0.10*sin(2*PI*110*t)*(0.6+0.4*sin(2*PI*t/16))"
                          "+0.07*sin(2*PI*164.81*t)*(0.6+0.4*sin(2*PI*t/8+1))"
                          "+0.06*sin(2*PI*220*t)*(0.5+0.5*sin(2*PI*t/32))"
                          "+0.05*sin(2*PI*261.63*t)*(0.5+0.5*sin(2*PI*t/16+2))':s=44100:d=32",
                          "-f", "lavfi", "-i", "anoisesrc=color=brown:amplitude=0.05:d=32:r=44100",
                          "-filter_complex", "[1]lowpass=f=400[sea];[0][sea]amix=inputs=2:normalize=0,"
                          "afade=t=in:d=2,afade=t=out:st=30:d=2", "-ac", "2", "-c:a", "libvorbis", "-q:a", "4"],
    # Two low notes, the way a ferry calls across a harbour.
    "foghorn.ogg": ["-f", "lavfi", "-i",
                    "aevalsrc='(0.35*sin(2*PI*82*t)+0.2*sin(2*PI*164*t)+0.08*sin(2*PI*246*t))"
                    "*min(1,t*4)*min(1,(3-t)*2)':s=44100:d=3", "-af", "lowpass=f=700", "-ac", "2",
                    "-c:a", "libvorbis", "-q:a", "4"],
}


def render_chapter_audio(chapter, story_dir, audio):
    """Every sound file the chapter names, into the package's Audio folder."""
    sounds = {chapter.get("musicFile")} | {clip.get("audioFile") for scene in chapter["scenes"]
                                            for seg in scene["segments"] for clip in seg.get("clips", [])}
    for sound in sorted(s for s in sounds if s):
        ffmpeg(*SOUNDS[sound], audio / sound)
