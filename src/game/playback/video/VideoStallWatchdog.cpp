/*
 * Judges once a frame whether the active video moves, and steps in with growing force when it does
 * not. Tick sends a player that is not playing to CheckStopped and a playing one to CheckFrozen,
 * which hands a lasting freeze to CountFreeze and from there to the FullRestart routine. The
 * counters build up only over unbroken trouble, since a frame that may not be watched clears them.
 * All times are unscaled, so slowed game time does not delay the help.
 */
#include "game/playback/video/VideoStallWatchdog.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/media/VideoPlayer.h"
#include "game/playback/video/VideoRequestSource.h"

#include <cmath>
#include <memory>

namespace lorimend {
void VideoStallWatchdog::Tick(bool mayWatch, double activeEnd) {
  VideoPlayer* vp = _hooks.active ? _hooks.active() : nullptr;
  // The running restart is part of this check, so a second one cannot begin while the first still
  // waits for its player.
  if (!mayWatch || !vp || !vp->IsPrepared() || IsRestarting()) {
    ResetTracking();
    return;
  }
  // Example: with a length of 10s and an active end of 6s the watch ends at 5.8s; with no active
  // end, given as 0, it ends at 9.8s.
  double length = vp->Length();
  double position = VideoPositionSeconds(vp);
  // A video that is meant to be over is never restarted.
  bool inEndZone = (activeEnd > 0 && position >= activeEnd - END_ZONE_SECONDS) ||
                   (length > 0 && position >= length - END_ZONE_SECONDS);
  if (inEndZone) {
    ResetTracking();
    return;
  }
  if (!vp->IsPlaying()) {
    CheckStopped(*vp, position);
  } else {
    CheckFrozen(*vp, position);
  }
}

void VideoStallWatchdog::CheckStopped(VideoPlayer& vp, double position) {
  // Forgetting the last clock value makes the first sample after playing resumes count as
  // movement, so a freeze is measured afresh.
  _frozenSeconds = 0;
  _lastActiveTime = -1;
  _stallSeconds += FrameTime::UnscaledDelta();
  if (_stallSeconds < STALL_RESUME_SECONDS) return;
  _stallSeconds = 0;
  Log::Warning(
      "[STUCK] PROBLEM: video '{}' STOPPED by itself mid-scene at {}s of {}s (nobody paused it) → pressing Play again "
      "automatically.",
      VideoShortName(&vp), FixedText(position, 2), FixedText(vp.Length(), 2));
  vp.Play();
}

void VideoStallWatchdog::CheckFrozen(VideoPlayer& vp, double position) {
  _stallSeconds = 0;
  int64_t frame = vp.Frame();
  // Both the clock and the frame must stand still for a freeze: a slow video can show one frame
  // over several updates while its clock moves on.
  bool clockMoved = _lastActiveTime < 0 || std::abs(vp.Time() - _lastActiveTime) >= SMALLEST_CLOCK_MOVE_SECONDS;
  // The first sample, or a moving video, starts the count over; a freeze counts only after the grace of a restart.
  bool frozen = _lastActiveFrame >= 0 && frame == _lastActiveFrame && !clockMoved;
  if (!frozen) {
    _frozenSeconds = 0;
    _kickCount = 0;
  } else if (FrameTime::UnscaledTime() >= _wedgeGraceUntil) {
    CountFreeze(vp, frame, position);
  }
  _lastActiveTime = vp.Time();
  _lastActiveFrame = frame;
}

// Example: a video that stays frozen while it reports playing is kicked after 1.25s and 2.5s, and
// the third count, at 3.75s, starts the full restart. Any movement in between sets the kicks back
// to zero in CheckFrozen.
void VideoStallWatchdog::CountFreeze(VideoPlayer& vp, int64_t frame, double position) {
  _frozenSeconds += FrameTime::UnscaledDelta();
  if (_frozenSeconds < WEDGE_KICK_SECONDS) return;
  _frozenSeconds = 0;
  ++_kickCount;
  if (_kickCount > WEDGE_KICKS_BEFORE_REARM) {
    Log::Warning(
        "[STUCK] PROBLEM: video still frozen after {} kicks → doing a FULL RESTART of the video (reload, then jump "
        "back to {}s).",
        WEDGE_KICKS_BEFORE_REARM, FixedText(position, 2));
    _rearmRoutine = Run(FullRestart(&vp, position));
    return;
  }
  Log::Warning(
      "[STUCK] PROBLEM: video '{}' truly frozen (clock AND frame {} stuck at {}s of {}s) → fix attempt #{}: quick "
      "pause+play kick.",
      VideoShortName(&vp), frame, FixedText(position, 2), FixedText(vp.Length(), 2), _kickCount);
  vp.Pause();
  vp.Play();
}

Task<> VideoStallWatchdog::FullRestart(Ref<VideoPlayer> vp, double resumeTime) {
  bool done = false;
  // A reload that timed out leaves a player that is not prepared, which the per-frame watch no longer looks at; so
  // the next reload follows at once, and after the last one the video is given up.
  while (vp) {
    auto prepared = std::make_shared<bool>(false);
    // Connected before Prepare, so that a notice sent during that call is not lost.
    ScopedConnection notice = vp->PrepareCompleted.Connect([prepared](VideoPlayer&) { *prepared = true; });
    vp->Stop();
    ConfigureVideoAudio(*vp, _hooks.mute && _hooks.mute());
    vp->Prepare();
    co_await Until([prepared, vp] { return *prepared || !vp; }, PREPARE_TIMEOUT_SECONDS);
    notice.Disconnect();
    done = *prepared;
    if (!vp || done) break;
    // The first timeout makes the count 1 and reloads; the second makes it 2 and gives up, after
    // about 24s of waiting in all.
    if (++_rearmFailCount >= RESTART_FAILS_BEFORE_SKIP) {
      Log::Error(
          "[STUCK] Video decoder is not recovering ({} full restarts failed) — SKIPPING this video so the story "
          "can continue.",
          RESTART_FAILS_BEFORE_SKIP);
      _rearmFailCount = 0;
      // All state is settled before the hook runs, because the end callback may start another
      // video and so call Stop on this watchdog. Nothing here is touched afterwards.
      ResetTracking();
      _rearmRoutine.Reset();
      if (_hooks.skip) _hooks.skip();
      co_return;
    }
    Log::Warning("[STUCK] Full video restart timed out — reloading the video once more.");
  }
  if (done) _rearmFailCount = 0;
  // Another player may have come on screen during the wait; then this one is neither moved nor
  // played.
  if (vp && _hooks.active && _hooks.active() == vp.Get()) {
    vp->SetTime(resumeTime);
    vp->Play();
    Log::Warning("[STUCK] Full video restart finished — playing again from {}s.", FixedText(resumeTime, 2));
  }
  ResetTracking();
  _rearmRoutine.Reset();
  _wedgeGraceUntil = FrameTime::UnscaledTime() + GRACE_AFTER_RESTART_SECONDS;
}

void VideoStallWatchdog::Stop() {
  _rearmRoutine.Stop();
  _rearmRoutine.Reset();
  _rearmFailCount = 0;
  ResetTracking();
}

// The failure count and the grace time stay as they are. The -1 marks a missing sample, since 0 is
// a real time and a real frame.
void VideoStallWatchdog::ResetTracking() {
  _stallSeconds = 0;
  _frozenSeconds = 0;
  _lastActiveTime = -1;
  _lastActiveFrame = -1;
  _kickCount = 0;
}

}  // namespace lorimend
