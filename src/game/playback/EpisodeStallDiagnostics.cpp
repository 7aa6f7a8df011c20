/*
 * Looks for a master clock that has stopped moving and logs why the story may be standing still.
 * Tick compares the clock with the last value it saw, and once the stillness has lasted long
 * enough it puts the text of Verdict and Snapshot into one warning. Those two read the player's
 * state afresh and change nothing, so either can also be called alone, as the player's
 * BuildStuckSnapshot does with Snapshot.
 */
#include "game/playback/EpisodeStallDiagnostics.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/media/VideoPlayer.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/playback/video/ZB_VideoController.h"
#include "story/VideoSegment.h"

#include <cmath>

namespace lorimend {
namespace {

const char* YN(bool value) { return value ? "YES" : "no"; }

}  // namespace

void EpisodeStallDiagnostics::Tick(double now) {
  if (!_player._apRunning) {
    // The negative value marks that there is no sample to compare with, so the first frame after a
    // restart takes a new baseline instead of counting the stopped time as a stall.
    _lastMasterTime = -1;
    return;
  }
  // An exact comparison on purpose: any movement at all, however small, is progress.
  if (_lastMasterTime < 0 || _player._masterTime != _lastMasterTime) {
    _lastMasterTime = _player._masterTime;
    _stagnantSince = now;
    // Movement pushes the first warning out again: a clock that last moved at 100 s warns at 105
    // s, then at about 115 s and 125 s for as long as it stays there.
    _nextStuckLogAt = now + FIRST_WARNING_SECONDS;
    return;
  }
  if (now < _nextStuckLogAt) return;
  _nextStuckLogAt = now + REPEAT_WARNING_SECONDS;
  Log::Warning("[STUCK] NOTHING HAS MOVED for {}s. VERDICT: {}  |  DETAILS: {}",
               static_cast<int64_t>(std::floor(now - _stagnantSince)), Verdict(), Snapshot());
}

// The first matching case wins, so the harmless holds are tested before the faults; with the video
// tests first, a video paused behind an open panel would be reported as suspicious.
std::string EpisodeStallDiagnostics::Verdict() const {
  const ZB_EpisodePlayer& p = _player;
  if (p._gamePaused) return "NORMAL — a panel (Settings/Shop/ad) has the game paused.";
  if (p._gate.IsWaitingForUserTap() || p._grpNext || p._gate.HasPendingAdvance()) {
    return "NORMAL — waiting for the player to tap.";
  }
  if (p._segmentStarting) {
    return "WAITING — the next scene part is still starting; its beats wait until its video plays.";
  }
  if (p._deferredEndCb) {
    return "SUSPICIOUS — a saved 'video ended' signal is waiting but nothing is blocking it; it should fire next "
           "frame.";
  }
  const ZB_VideoController* video = p.videoController.Get();
  // Without a controller there is no active player either, so past the null test on active the
  // video pointer can be used unchecked.
  const VideoPlayer* active = video ? video->Active() : nullptr;
  if (!active) return "BROKEN — there is no video player at all.";
  if (video->IsExplicitlyPaused()) {
    return "SUSPICIOUS — the game paused the video but nothing is waiting for a tap (who paused it and why?).";
  }
  if (!active->IsPrepared()) return "WAITING — video is still loading/preparing (check the download logs above).";
  if (active->IsPlaying()) {
    return "LOOKS STUCK — video claims to be playing; if its time is not moving the freeze auto-fix will kick within "
           "~2s.";
  }
  return "LOOKS STUCK — video stopped by itself and nothing waits for the player; the auto-fix should press Play "
         "within "
         "~2s.";
}

std::string EpisodeStallDiagnostics::Snapshot() const {
  const ZB_EpisodePlayer& p = _player;
  const ZB_VideoController* video = p.videoController.Get();
  const VideoPlayer* active = video ? video->Active() : nullptr;
  // A dash stands for a value that has no player to come from, which keeps it apart from a real
  // 0.00.
  auto seconds = [active](double value) { return active ? FixedText(value, 2) : std::string("-"); };
  const VideoSegment* segment = p._activeSegment;
  return "story-time=" + FixedText(p._masterTime, 2) + "s | waiting-for-tap=" + YN(p._gate.IsWaitingForUserTap()) +
         " dialogue-hold=" + YN(p._apPaused) + " game-paused=" + YN(p._gamePaused) +
         " next-btn-pending=" + YN(p._gate.HasPendingAdvance()) + " saved-end-signal=" + YN(bool(p._deferredEndCb)) +
         " segment-starting=" + YN(p._segmentStarting) + " | video '" +
         (active ? ZB_VideoController::ShortName(active) : std::string("-")) + "' " +
         (active && active->IsPlaying() ? "PLAYING" : "STOPPED") + " at " +
         seconds(active ? ZB_VideoController::PositionSeconds(active) : 0) + "s of " +
         seconds(active ? active->Length() : 0) + "s (frame " +
         (active ? std::to_string(active->Frame()) : std::string("-")) +
         ") ready=" + YN(active && active->IsPrepared()) +
         " paused-by-game=" + YN(video && video->IsExplicitlyPaused()) + " | scene-part='" +
         (segment ? segment->name : std::string("-")) + "'" + (segment && segment->isLoop ? " (loop)" : "") +
         " | dialogue " + std::to_string(p._apIdx) + " of " + std::to_string(p._clips.size());
}

}  // namespace lorimend
