/*
 * Shows videos through two players, each with a canvas group: the one at _a is on screen while the
 * one at _b gets the next picture ready unseen. A start, a still or a loop crossfade prepares the
 * standby, waits until it has a picture, and then swaps the two indexes. Work in progress is
 * stopped before a new request begins, and a start token lets routines and callers notice that
 * they are out of date. Update drives the loop window and the watchdog, while the player's own end
 * notice covers videos that run to their last frame.
 */
#include "game/playback/video/ZB_VideoController.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "game/playback/video/VideoWaits.h"

#include <cmath>
#include <exception>

namespace lorimend {
namespace {

// Where the incoming picture starts in a start's crossfade, so that the change reads at once.
constexpr float START_FADE_FROM_ALPHA = 0.35f;
constexpr float FADED_OUT_ALPHA = 0.6f;
constexpr float DIMMED_AT_ONCE_ALPHA = 0.5f;
// Closer than this to the trim-in point, a reused player starts where it stands.
constexpr double SAME_POSITION_SECONDS = 1e-3;

// Accepts a missing player, because a start can fail for that very reason and still has to be
// logged.
std::string Describe(const VideoPlayer* vp) {
  if (!vp) return "<null>";
  return fmt::format("name={} source={} clip={} url={} prepared={} playing={} time={} frame={}", vp->GetNode().Name(),
                     vp->Source() == VideoSource::Url ? "Url" : "Clip", vp->Clip() ? vp->Clip()->Name() : "<null>",
                     vp->Url(), BoolText(vp->IsPrepared()), BoolText(vp->IsPlaying()), FixedText(vp->Time(), 2),
                     vp->Frame());
}

// A speed of zero or below counts as unset and gives normal speed.
float SpeedOrOne(float speed) { return speed > 0 ? speed : 1.f; }

}  // namespace

// ---- Life

void ZB_VideoController::OnCreate() {
  // A second controller removes itself before it touches the players, which may be in use by the
  // first.
  if (_instance && _instance.Get() != this) {
    Destroy();
    return;
  }
  _instance = this;
  for (int index : {0, 1}) {
    if (VideoPlayer* vp = PlayerAt(index)) {
      vp->SetPlayOnAwake(false);
      vp->SetSkipOnDrop(true);
      vp->Stop();
    }
    if (CanvasGroup* group = GroupAt(index)) group->SetAlpha(0);
  }
  // The active player is looked up at each call, so the watchdog follows every swap without being
  // told.
  _watchdog.SetHooks({
      .active = [this] { return Active(); },
      .mute = [this] { return _currentMute; },
      .skip = [this] { _ending.Skip(); },
  });
}

void ZB_VideoController::OnDestroy() {
  // A duplicate that removes itself must not clear the pointer to the controller that stays.
  if (_instance.Get() == this) _instance.Reset();
}

// ---- Start requests

ZB_VideoController::StartToken ZB_VideoController::Play(const std::shared_ptr<VideoClip>& clip, PlayOptions options) {
  return Start(VideoRequestSource::FromClip(clip), std::move(options));
}

ZB_VideoController::StartToken ZB_VideoController::Play(const std::string& fileUrl, PlayOptions options) {
  return Start(VideoRequestSource::FromUrl(fileUrl), std::move(options));
}

ZB_VideoController::StartToken ZB_VideoController::Start(VideoRequestSource source, PlayOptions options) {
  if (source.Empty()) {
    // An empty request reports success at once, so a caller waiting for these callbacks goes on.
    // The running video is left alone, and the token returned is the one already in force.
    if (options.onPrepared) options.onPrepared();
    if (options.onPlaying) options.onPlaying();
    return _start;
  }
  // This also clears the end callback, so SetOnEnded has to follow Play and use the token that
  // Play returned.
  StopRunningWork();
  _explicitPause = false;
  _current = source;
  _currentMute = options.mute;
  _currentSpeed = options.playbackSpeed;
  _isCrossfadingLoop = false;
  _showsRequest = false;
  _start = _nextStart++;
  Log::Info("[STUCK][VP] Starting video '{}' (play {}s→{}, loop:{}, sound:{})", source.ShortName(),
            FixedText(options.trimIn, 2), options.trimOut > 0 ? FixedText(options.trimOut, 2) + "s" : "end",
            options.loop ? "yes" : "no", options.mute ? "muted" : "on");

  // Preparation starts here rather than in the routine; VideoPrepareWait then finds the source
  // held and does not assign it again.
  if (VideoPlayer* standby = Standby(); standby && !source.HeldBy(*standby))
    source.BeginPreparation(*standby, _currentMute);
  if (options.fade) {
    if (CanvasGroup* group = StandbyGroup()) group->SetAlpha(0);
  }
  // Must follow StopRunningWork, which resets two flags of the window.
  _window.Set(options.trimIn, options.trimOut, options.loop, options.loopTrimIn, options.loopTrimOut);
  StartToken start = _start;
  _routine = _startWork.Run(StartRoutine(start, std::move(source), std::move(options)));
  return start;
}

bool ZB_VideoController::SetOnEnded(StartToken start, std::function<void()> onEnded) {
  // A caller that comes late with an outdated token cannot replace the end callback of the video
  // that took over.
  if (!IsCurrent(start)) return false;
  _ending.Set(std::move(onEnded));
  return true;
}

// Takes a start from preparation to the finished fade. The indexes are swapped only once the new
// player plays and the wait for its picture is over, so a failure before that leaves the earlier
// picture on screen. The source is a copy of its own, independent of _current.
Task<> ZB_VideoController::StartRoutine(StartToken start, VideoRequestSource source, PlayOptions options) {
  const int from = _a;
  const int to = _b;
  Ref<VideoPlayer> incoming = PlayerAt(to);
  VideoWaitResult prepared =
      co_await _startWork.Run(VideoPrepareWait(incoming, source, _currentMute, PREPARE_TIMEOUT_SECONDS));
  if (!prepared.ok) {
    GiveUp(start, fmt::format("{} prepare failed for {}: {}", source.Kind(), source.FullName(), prepared.error),
           options);
    co_return;
  }
  if (options.onPrepared) {
    try {
      // An exception here is logged and the start goes on. The callback may itself have started
      // another video, hence the check after it.
      options.onPrepared();
    } catch (...) {
      Log::Error("[ZB_VideoController] onPrepared threw: {}", DescribeError(std::current_exception()));
    }
    if (!IsCurrent(start)) co_return;
  }

  SetDirectVideoMute(*incoming, options.mute);
  incoming->SetPlaybackSpeed(SpeedOrOne(options.playbackSpeed));
  // The player's own looping stays off: loops are made from the window's decisions and the end
  // notice, which know the loop's trim points.
  incoming->SetLooping(false);
  // A URL's length is known only from the prepared player, while a clip carries its own.
  _window.DropTrimOutAtEnd(source.IsUrl() ? incoming->Length() : source.clip->Length());
  // A reused standby may stand anywhere: still playing, left by an abandoned start, or the end of a cut-short fade.
  if (std::abs(incoming->Time() - _window.trimIn) > SAME_POSITION_SECONDS) incoming->SetTime(_window.trimIn);
  incoming->Play();
  VideoWaitResult playing = co_await _startWork.Run(VideoPlayWait(incoming, PLAY_TIMEOUT_SECONDS));
  if (!playing.ok) {
    // Play was asked for: a hidden player must not start later with its sound on.
    if (incoming) incoming->Stop();
    GiveUp(start, fmt::format("{} play failed for {}: {}", source.Kind(), source.FullName(), playing.error), options);
    co_return;
  }
  // Waiting before the swap keeps a blank or outdated picture from being faded in. Running out of
  // time is no failure here; only a vanished player is.
  co_await _startWork.Run(VideoFirstFrameWait(incoming, FIRST_FRAME_TIMEOUT_SECONDS));
  if (!incoming) {
    GiveUp(start, fmt::format("{} play failed for {}: the video player is gone", source.Kind(), source.FullName()),
           options);
    co_return;
  }

  // The swap comes first, because AttachEndHandler listens to whichever player is active. From
  // _showsRequest on, Update applies the new window to it.
  _a = to;
  _b = from;
  AttachEndHandler();
  _showsRequest = true;
  Log::Info("[STUCK][VP] Video '{}' is now ON SCREEN ({}, at {}s of {}s)", ShortName(incoming.Get()),
            incoming->IsPlaying() ? "playing" : "NOT playing!", FixedText(incoming->Time(), 2),
            FixedText(incoming->Length(), 2));
  AfterSwap(to);
  if (options.onPlaying) {
    options.onPlaying();
    if (!IsCurrent(start)) co_return;
  }

  if (options.fade && options.customFadeDur > 0) {
    // Example: halfway through, the incoming alpha is 0.675, from 0.35 towards 1, while an
    // outgoing picture that began at 1 is at 0.5.
    co_await Crossfade(from, to, START_FADE_FROM_ALPHA, options.customFadeDur);
  } else {
    CutTo(from, to);
  }
  // The old player lets go of its source only after the fade, as its picture is visible until
  // then. For a loop it is loaded with the same source at once, so that LoopCrossfade finds it
  // prepared.
  if (VideoPlayer* old = PlayerAt(from)) {
    old->Stop();
    old->SetClip(nullptr);
    if (source.IsUrl()) old->SetUrl("");
    if (CanvasGroup* group = GroupAt(from)) group->SetAlpha(0);
    if (_window.isLooping) _current.BeginPreparation(*old, _currentMute);
  }
}

void ZB_VideoController::ShowStill(const std::shared_ptr<VideoClip>& clip, float at) {
  Still(VideoRequestSource::FromClip(clip), at);
}

void ZB_VideoController::ShowStill(const std::string& fileUrl, float at) {
  Still(VideoRequestSource::FromUrl(fileUrl), at);
}

// Puts one motionless picture on screen through the same standby and swap. It takes no start token
// and sets no window or end callback.
void ZB_VideoController::Still(VideoRequestSource source, float at) {
  if (source.Empty()) return;
  StopRunningWork();
  // Whatever happens to the still, the picture on screen until then is seen whole, not as a fade cut short.
  if (CanvasGroup* group = ActiveGroup()) group->SetAlpha(1);
  // A still is paused on purpose; with this false, neither the loop window nor the watchdog acts
  // on it.
  _showsRequest = false;
  _routine = _startWork.Run(StillRoutine(std::move(source), at));
}

Task<> ZB_VideoController::StillRoutine(VideoRequestSource source, float at) {
  const int from = _a;
  const int to = _b;
  Ref<VideoPlayer> incoming = PlayerAt(to);
  // Never played, so never heard.
  constexpr bool MUTE = true;
  VideoWaitResult prepared = co_await _startWork.Run(VideoPrepareWait(incoming, source, MUTE, PREPARE_TIMEOUT_SECONDS));
  if (!prepared.ok) {
    // The tap still starts the segment, which then reports its own failure.
    Log::Warning("[ZB_VideoController] no still of {}: {}", source.FullName(), prepared.error);
    co_return;
  }
  // A standby that already held this source may still be playing from earlier work.
  incoming->Pause();
  // Only a seek calls for a fresh picture. A player within a millisecond of the point goes
  // straight to the swap instead of waiting for a frame.
  if (std::abs(incoming->Time() - at) > SAME_POSITION_SECONDS) {
    incoming->SetTime(at);
    co_await _startWork.Run(VideoFirstFrameWait(incoming, FIRST_FRAME_TIMEOUT_SECONDS));
    if (!incoming) co_return;
  }
  _a = to;
  _b = from;
  // A still has no end to report, so no player is listened to until the next start swaps in its
  // video.
  DetachEndHandlers();
  if (CanvasGroup* group = GroupAt(to)) group->GetNode().SetAsLastSibling();
  CutTo(from, to);
  if (VideoPlayer* old = PlayerAt(from)) {
    old->Stop();
    old->SetClip(nullptr);
    old->SetUrl("");
  }
}

// The log line is written even for an outdated start, but the callback runs only for the current
// one, so an old failure cannot disturb a newer video.
void ZB_VideoController::GiveUp(StartToken start, const std::string& reason, const PlayOptions& options) {
  Log::Error("[ZB_VideoController] {} | {}", reason, StateText());
  if (options.onFailed && IsCurrent(start)) options.onFailed(reason);
}

// A video that comes on screen while the game holds a pause shows its first picture and waits for Resume.
void ZB_VideoController::AfterSwap(int to) {
  if (CanvasGroup* group = GroupAt(to)) group->GetNode().SetAsLastSibling();
  if (_explicitPause) {
    if (VideoPlayer* vp = PlayerAt(to)) vp->Pause();
  }
}

// Old tweens are killed first, or they would go on writing to the same alpha. The incoming tween
// is returned for the caller to wait on; the outgoing one has the same duration and runs beside
// it.
Tween ZB_VideoController::Crossfade(int from, int to, float startAlpha, float duration) {
  CanvasGroup* outgoing = GroupAt(from);
  CanvasGroup* incoming = GroupAt(to);
  if (incoming) incoming->SetAlpha(startAlpha);
  if (outgoing) KillTweensOf(*outgoing);
  if (incoming) KillTweensOf(*incoming);
  // Unscaled, as the pictures themselves move.
  if (outgoing) std::ignore = TweenAlpha(*outgoing, 0, duration).Ease(Linear).Unscaled().Owner(*this);
  if (!incoming) return {};
  return TweenAlpha(*incoming, 1, duration).Ease(Linear).Unscaled().Owner(*this);
}

void ZB_VideoController::CutTo(int from, int to) {
  if (CanvasGroup* outgoing = GroupAt(from)) {
    KillTweensOf(*outgoing);
    outgoing->SetAlpha(0);
  }
  if (CanvasGroup* incoming = GroupAt(to)) incoming->SetAlpha(1);
}

// Brings everything to rest before a new request, a still or a reset. The routines are stopped
// first, so none of them can swap or fade while the rest is cleared. The active player is not
// stopped and its group keeps its alpha, so the screen does not go blank while the next video
// prepares; the standby group is hidden.
void ZB_VideoController::StopRunningWork() {
  _startWork.StopTasks();
  _loopWork.StopTasks();
  _watchdog.Stop();
  _isCrossfadingLoop = false;
  _window.hasCustomLoopRange = false;
  _window.hasCompletedInitialLoopPass = false;
  for (int index : {0, 1}) {
    CanvasGroup* group = GroupAt(index);
    if (!group) continue;
    KillTweensOf(*group);
    if (index != _a) group->SetAlpha(0);
  }
  DetachEndHandlers();
  _ending.Clear();
}

// ---- Loops, the planned end and the end notice

void ZB_VideoController::Update() {
  // Runs before the active player is read, because a planned end can fire a callback that starts
  // or resets a video.
  UpdateLoopAndPlannedEnd();
  VideoPlayer* vp = Active();
  double activeEnd = vp ? _window.ActiveEnd(vp->Length()) : 0;
  // During a loop crossfade the routine moves the players itself, so the watchdog keeps away until
  // that is over.
  _watchdog.Tick(_showsRequest && !_explicitPause && !_isCrossfadingLoop, activeEnd);
}

void ZB_VideoController::UpdateLoopAndPlannedEnd() {
  VideoPlayer* vp = Active();
  // Until a request's video is on screen its window says nothing about the video that is.
  if (!_showsRequest || !vp || !vp->IsPlaying() || _isCrossfadingLoop) return;
  switch (_window.Decide(PositionSeconds(vp), vp->Length(), loopFadeDuration)) {
    case VideoLoopWindow::Step::None:
      break;
    case VideoLoopWindow::Step::JumpToLoopStart:
      // Jumps back on the same player, without the standby or a fade.
      vp->SetTime(_window.loopTrimIn);
      vp->Play();
      break;
    case VideoLoopWindow::Step::StartCrossfade:
      // The start's own crossfade still needs the standby; the end notice loops a pass that ends before it is over.
      if (_routine.IsRunning()) break;
      // Set before the routine runs, so that the next Update cannot start a second one. While it
      // is true, the end notice and the watchdog are held back as well.
      _isCrossfadingLoop = true;
      std::ignore = _loopWork.Run(LoopCrossfade());
      break;
    case VideoLoopWindow::Step::PlannedEnd:
      _ending.ReachPlannedEnd(*vp, _window.trimOut, ShortName(vp));
      break;
  }
}

void ZB_VideoController::OnActiveEnded(VideoPlayer& vp) {
  // The outgoing player may reach its end while the fresh copy takes over; that is part of the
  // loop and must not count as the video's end.
  if (&vp != Active() || _isCrossfadingLoop) return;
  if (_window.isLooping) {
    // With looping on, the end callback is not fired: the same player goes back to the loop start,
    // which also covers a pass that no crossfade caught.
    _window.hasCompletedInitialLoopPass = true;
    Log::Info("[STUCK][VP] Video '{}' finished a loop pass → restarting the loop from {}s", ShortName(&vp),
              FixedText(_window.loopTrimIn, 2));
    vp.SetTime(_window.loopTrimIn);
    vp.Play();
    return;
  }
  _ending.MediaEnded(ShortName(&vp));
}

// Starts a fresh copy on the standby and fades to it while the old pass plays on. If preparing or
// playing fails, the flag is dropped and the old copy stays active, so Update or the end notice
// can still loop it.
Task<> ZB_VideoController::LoopCrossfade() {
  const int from = _a;
  const int to = _b;
  Ref<VideoPlayer> fresh = PlayerAt(to);
  // Usually the standby was loaded after the last swap and the wait is skipped. The check covers
  // one that is missing, holds something else or is not ready yet.
  if (!fresh || !_current.HeldBy(*fresh) || !fresh->IsPrepared()) {
    VideoWaitResult prepared =
        co_await _loopWork.Run(VideoPrepareWait(fresh, _current, _currentMute, PREPARE_TIMEOUT_SECONDS));
    if (!prepared.ok) {
      Log::Error("[ZB_VideoController] loop {} prepare failed: {} ({})", _current.Kind(), prepared.error,
                 _current.FullName());
      _isCrossfadingLoop = false;
      co_return;
    }
  }
  SetDirectVideoMute(*fresh, _currentMute);
  fresh->SetPlaybackSpeed(SpeedOrOne(_currentSpeed));
  // Looping may have been turned off during the preparation, so it is asked again here, before the
  // restart position is read.
  if (_window.isLooping) _window.hasCompletedInitialLoopPass = true;
  fresh->SetTime(_window.RestartPosition());
  fresh->SetLooping(false);
  fresh->Play();
  VideoWaitResult playing = co_await _loopWork.Run(VideoPlayWait(fresh, PLAY_TIMEOUT_SECONDS));
  if (!playing.ok) {
    Log::Error("[ZB_VideoController] loop play failed: {}", playing.error);
    _isCrossfadingLoop = false;
    co_return;
  }
  co_await _loopWork.Run(VideoFirstFrameWait(fresh, FIRST_FRAME_TIMEOUT_SECONDS));
  if (!fresh) {
    _isCrossfadingLoop = false;
    co_return;
  }

  _a = to;
  _b = from;
  AttachEndHandler();
  Log::Info("[STUCK][VP] Loop restarted smoothly — fresh copy of '{}' now on screen", ShortName(fresh.Get()));
  AfterSwap(to);
  // Starts from 0 rather than from the 0.35 of a new start, so that the repeat blends in softly.
  co_await Crossfade(from, to, 0, loopFadeDuration);

  if (VideoPlayer* old = PlayerAt(from)) {
    old->Stop();
    _isCrossfadingLoop = false;
    // The two players take turns: if one pass runs on player 0, the next runs on 1 and the one
    // after on 0 again, each prepared while the other plays.
    _current.BeginPreparation(*old, _currentMute);
  }
  // Covers the case where the old player is gone, which would otherwise leave loops and the
  // watchdog switched off.
  _isCrossfadingLoop = false;
}

void ZB_VideoController::AttachEndHandler() {
  // There is one connection for both players, so the old one is dropped before the new active
  // player is listened to.
  DetachEndHandlers();
  if (VideoPlayer* vp = Active())
    _endConnection = vp->LoopPointReached.Connect([this](VideoPlayer& ended) { OnActiveEnded(ended); });
}

void ZB_VideoController::DetachEndHandlers() { _endConnection.Disconnect(); }

// ---- Pause, fades and reset

void ZB_VideoController::Pause() {
  // Set even without an active player: a video still being prepared is then paused by AfterSwap
  // when it comes on screen.
  _explicitPause = true;
  VideoPlayer* vp = Active();
  Log::Info("[STUCK][VP] Game PAUSED the video '{}' at {}s (this pause is intentional)", ShortName(vp),
            vp ? FixedText(vp->Time(), 2) : "-");
  if (vp) vp->Pause();
}

void ZB_VideoController::Resume() {
  // Cleared before playing, so a video still on its way also starts without being held. Resetting
  // the tracking gives the player a full count before the watchdog steps in.
  _explicitPause = false;
  _watchdog.ResetTracking();
  VideoPlayer* vp = Active();
  Log::Info("[STUCK][VP] Game RESUMED the video '{}' from {}s", ShortName(vp), vp ? FixedText(vp->Time(), 2) : "-");
  if (vp) vp->Play();
}

void ZB_VideoController::StopLooping() {
  _window.StopLooping();
  // Playback is not interrupted; only the active player is touched here.
  if (VideoPlayer* vp = Active()) vp->SetLooping(false);
}

// Dims the picture without hiding it, to 0.6 over the given time or to 0.5 at once for a duration
// of zero or less. The player itself keeps running.
void ZB_VideoController::FadeOutActive(float duration) {
  if (!Active()) return;
  CanvasGroup* group = ActiveGroup();
  if (!group) return;
  KillTweensOf(*group);
  if (duration <= 0) {
    group->SetAlpha(DIMMED_AT_ONCE_ALPHA);
    return;
  }
  std::ignore = TweenAlpha(*group, FADED_OUT_ALPHA, duration).Ease(Linear).Unscaled().Owner(*this);
}

void ZB_VideoController::ResetAll() {
  // Comes first, so that no routine still waits on a player that is emptied below. It spares the
  // active group, which is why both groups are hidden again here.
  StopRunningWork();
  for (int index : {0, 1}) {
    if (VideoPlayer* vp = PlayerAt(index)) {
      vp->Stop();
      vp->SetClip(nullptr);
      vp->SetUrl("");
      vp->SetSource(VideoSource::Clip);
    }
    if (CanvasGroup* group = GroupAt(index)) {
      KillTweensOf(*group);
      group->SetAlpha(0);
    }
  }
  _ending.Clear();
  _a = 0;
  _b = 1;
  _current.url.clear();
  _explicitPause = false;
  _showsRequest = false;
  // The counter _nextStart is not reset, so a token from before the reset is not handed out again
  // to a later start.
  _start = 0;
}

// ---- What the controller shows

float ZB_VideoController::CurrentTime() const { return static_cast<float>(PositionSeconds(Active())); }

// These four go through _a and _b, so swapping the two indexes changes the roles of players and
// groups together.
VideoPlayer* ZB_VideoController::Active() const { return PlayerAt(_a); }
VideoPlayer* ZB_VideoController::Standby() const { return PlayerAt(_b); }
CanvasGroup* ZB_VideoController::ActiveGroup() const { return GroupAt(_a); }
CanvasGroup* ZB_VideoController::StandbyGroup() const { return GroupAt(_b); }

// Any index other than 0 means the second player; callers here pass 0 or 1. The result may be
// null, which callers check.
VideoPlayer* ZB_VideoController::PlayerAt(int index) const { return index == 0 ? playerA.Get() : playerB.Get(); }
CanvasGroup* ZB_VideoController::GroupAt(int index) const { return index == 0 ? cgA.Get() : cgB.Get(); }

double ZB_VideoController::PositionSeconds(const VideoPlayer* vp) { return VideoPositionSeconds(vp); }
std::string ZB_VideoController::ShortName(const VideoPlayer* vp) { return VideoShortName(vp); }

std::string ZB_VideoController::StateText() const {
  return "active=" + Describe(Active()) + " standby=" + Describe(Standby());
}

}  // namespace lorimend
