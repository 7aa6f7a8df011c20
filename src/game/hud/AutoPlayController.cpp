/*
 * Runs one wait at a time: ArmAdvance stores a callback and a delay, Update counts the delay down
 * and Fire runs the callback, unless a fast-forward tap runs it sooner. ArmSceneEnd replaces the
 * countdown with a callback that only the toggle runs. The flags for visible, armed, paused and
 * awaiting continue decide what a tap does and which icon and button state show. Callbacks are
 * moved out of their members and run last, since they may arm the next wait.
 */
#include "game/hud/AutoPlayController.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/hud/ButtonHaptics.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/GameManager.h"
#include "game/state/save/AutoPlayPrefs.h"

#include <algorithm>

namespace lorimend {

namespace {

constexpr std::string_view ACTION_CONTINUE = "continue";
constexpr std::string_view ACTION_PLAY = "play";
constexpr std::string_view ACTION_PAUSE = "pause";

float Lerp(float a, float b, float r) { return a + r * (b - a); }

// Null when no player is registered; callers test for it.
ZB_EpisodePlayer* Player() { return DependencyResolver::Resolve<ZB_EpisodePlayer>(); }

}  // namespace

void AutoPlayController::OnCreate() {
  if (toggleButton) toggleButton->Clicked.Connect(*this, [this] { OnTogglePressed(); });
  if (fastForwardButton) fastForwardButton->Clicked.Connect(*this, [this] { OnFastForwardPressed(); });
  if (iconImage) {
    _iconTf = &iconImage->GetNode();
    _iconScale = _iconTf->Scale();
    _iconEuler = _iconTf->Rotation();
  }
  if (fastForwardButton) {
    _ffTf = &fastForwardButton->GetNode();
    _ffScale = _ffTf->Scale();
  }
  RefreshFastForward();
}

// Stops only the button effects; an armed wait and a held pause stay as they are.
void AutoPlayController::OnDisable() { KillEffects(); }

void AutoPlayController::OnDestroy() {
  KillEffects();
  // The hold on the game's pause is given back here, so it does not outlast the controls.
  ReleasePause();
}

void AutoPlayController::SetVisible(bool visible) {
  _visible = visible;
  if (canvasGroup) {
    canvasGroup->SetAlpha(visible ? 1 : 0);
    canvasGroup->SetInteractable(visible);
    canvasGroup->SetBlocksRaycasts(visible);
  }
  // Hiding abandons whatever was pending: both callbacks are dropped without being run, and a
  // pause taken by the toggle is given back.
  if (!visible) {
    Disarm();
    ReleasePause();
    _paused = false;
    _awaitingContinue = false;
    _continueCallback = nullptr;
  }
  RefreshIcon();
  RefreshFastForward();
}

// Replaces an earlier wait, whose callback is dropped unrun. _paused is left alone, so a wait
// armed during a pause keeps its full delay until auto-play resumes.
void AutoPlayController::ArmAdvance(AdvanceKind kind, std::function<void()> onAdvance) {
  _awaitingContinue = false;
  _continueCallback = nullptr;
  _onAdvance = std::move(onAdvance);
  _remaining = ComputeDelay(kind);
  _voiceWait = voiceGraceMax;
  _armed = true;
  RefreshIcon();
  RefreshFastForward();
}

void AutoPlayController::ArmSceneEnd(std::function<void()> onContinue) {
  Disarm();
  // A pause ends here too, so the next tap on the toggle can only mean continue.
  ReleasePause();
  _paused = false;
  _awaitingContinue = true;
  _continueCallback = std::move(onContinue);
  RefreshIcon();
  RefreshFastForward();
}

void AutoPlayController::ResetState() {
  Disarm();
  ReleasePause();
  _paused = false;
  _awaitingContinue = false;
  _continueCallback = nullptr;
  RefreshIcon();
  RefreshFastForward();
}

void AutoPlayController::ResumeIfWaiting() {
  if (_visible && _paused) SetPaused(false);
}

float AutoPlayController::ComputeDelay(AdvanceKind kind) const {
  const float r =
      std::clamp(AutoPlayPrefs::ReadingSpeed(), AutoPlayPrefs::MIN_READING_SPEED, AutoPlayPrefs::MAX_READING_SPEED);
  // At r = 0.5 and the default settings, 40 characters give 0.65 + 0.75 + 0.0475 * 40 = 3.3
  // seconds; 300 characters would give 15.65 and are held at maxDelay, 12. A larger r moves the
  // delay towards the slow values.
  if (kind == AdvanceKind::Beat) {
    auto* player = Player();
    const std::string text = player ? player->CurrentBeatDisplayText() : std::string();
    if (!text.empty()) {
      const float delay = Lerp(baseDelayFast, baseDelaySlow, r) + BEAT_DELAY_PAD +
                          Lerp(perCharFast, perCharSlow, r) * static_cast<float>(CharacterCount(text));
      return std::clamp(delay, minDelay, maxDelay);
    }
  }
  // Also reached by a beat without text or without a player. This delay is not clamped: r = 0.5
  // gives 1.1 seconds by default.
  return Lerp(gateDelayFast, gateDelaySlow, r);
}

size_t AutoPlayController::CharacterCount(std::string_view text) {
  // Characters, not bytes: a continuation byte of UTF-8 starts no character.
  constexpr unsigned char CONTINUATION_MASK = 0xC0;
  constexpr unsigned char CONTINUATION_BITS = 0x80;
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // The top two bits of a continuation byte are 10. The two bytes C3 A9 count as one character:
    // C3 masks to C0 and is counted, A9 masks to 80 and is not.
    return (static_cast<unsigned char>(c) & CONTINUATION_MASK) != CONTINUATION_BITS;
  }));
}

void AutoPlayController::Update() {
  // Comes before the early returns, so the button keeps following the state while nothing counts
  // down.
  RefreshFastForward();
  if (!_visible || !_armed || _paused) return;
  if (auto* game = DependencyResolver::Resolve<GameManager>(); game && game->IsPaused()) return;
  const float delta = FrameTime::UnscaledDelta();
  // The frame that uses up the delay returns as well, so the wait fires on a later frame at the
  // earliest.
  if (_remaining > 0) {
    _remaining -= delta;
    return;
  }
  // A voice line holds the advance back only until _voiceWait runs out, so one that goes on
  // playing delays it by about voiceGraceMax seconds and no more.
  if (IsVoicePlaying() && _voiceWait > 0) {
    _voiceWait -= delta;
    return;
  }
  Fire();
}

void AutoPlayController::OnTogglePressed() {
  if (!_visible) return;
  TogglePressed.Emit();
  ButtonHaptics::Play(HapticCue::Selection, toggleButton.Get());
  PlayToggleEffect();
  if (auto* player = Player()) {
    // Worked out before the state changes, so it names what this tap will do: "play" while paused,
    // "pause" while running, and "continue" at a scene end, which takes precedence.
    const std::string_view action = _awaitingContinue ? ACTION_CONTINUE : _paused ? ACTION_PLAY : ACTION_PAUSE;
    AnalyticsLocal::AutoPlayPressed(player->CurrentChapter(), player->CurrentSceneIndex(), action);
  }
  if (_awaitingContinue) {
    _awaitingContinue = false;
    // The flag and the callback are cleared before the call; clearing them afterwards would wipe a
    // new scene end armed from inside it.
    auto callback = std::exchange(_continueCallback, nullptr);
    RefreshIcon();
    if (callback) callback();
    return;
  }
  SetPaused(!_paused);
}

void AutoPlayController::OnFastForwardPressed() {
  if (!FastForwardUsable()) return;
  ButtonHaptics::Play(HapticCue::Selection, fastForwardButton.Get());
  PlayFastForwardEffect();
  if (auto* player = Player()) {
    AnalyticsLocal::FastForwardPressed(player->CurrentChapter(), player->CurrentSceneIndex());
    player->FastForwardCurrentBeat();
  }
  // Taken out before Disarm, which would otherwise discard it.
  auto callback = std::exchange(_onAdvance, nullptr);
  Disarm();
  RefreshFastForward();
  if (callback) callback();
}

void AutoPlayController::SetPaused(bool paused) {
  // Keeps the hold balanced: it is taken once on entering a pause and released once on leaving it,
  // however often the same state is asked for.
  if (paused == _paused) return;
  _paused = paused;
  if (paused) {
    if (DependencyResolver::Resolve<GameManager>()) _holdingPause.Take();
  } else {
    ReleasePause();
  }
  RefreshIcon();
  RefreshFastForward();
}

bool AutoPlayController::IsVoicePlaying() {
  auto* audio = DependencyResolver::Resolve<AudioManager>();
  return audio && audio->IsVoicePlaying();
}

// Forgets the countdown and its callback without running it. The pause and the scene-end wait are
// not touched, and callers refresh the button themselves.
void AutoPlayController::Disarm() {
  _armed = false;
  _remaining = 0;
  _voiceWait = 0;
  _onAdvance = nullptr;
}

void AutoPlayController::ReleasePause() { _holdingPause.Release(); }

// Leaves the controller disarmed before the callback runs, so a wait that the callback arms
// survives.
void AutoPlayController::Fire() {
  auto callback = std::exchange(_onAdvance, nullptr);
  Disarm();
  RefreshFastForward();
  if (callback) callback();
}

void AutoPlayController::RefreshIcon() {
  if (!iconImage) return;
  // A scene end shows the paused icon too, because both states wait for a tap.
  const auto& sprite = _paused || _awaitingContinue ? pausedIcon : runningIcon;
  if (sprite) iconImage->SetSprite(sprite);
}

void AutoPlayController::RefreshFastForward() {
  const bool usable = FastForwardUsable();
  // Update calls this each frame, so unchanged states return at once. _ffApplied lets the very
  // first call through, when _ffUsable is already false but nothing has been applied to the button
  // yet.
  if (_ffApplied && usable == _ffUsable) return;
  _ffApplied = true;
  _ffUsable = usable;
  if (!usable) _ffSeq.Kill();
  if (fastForwardButton) fastForwardButton->SetInteractable(usable);
  if (fastForwardActive) fastForwardActive->SetActive(usable);
  if (fastForwardDisabled) fastForwardDisabled->SetActive(!usable);
}

void AutoPlayController::PlayToggleEffect() {
  // Killing comes before the pose is read: the OnKill below puts the icon back at rest, so a quick
  // second tap does not record a half-squashed scale or a twisted angle as the rest pose.
  _iconSeq.Kill();
  if (!_iconTf) return;
  Node& icon = *_iconTf;
  _iconScale = icon.Scale();
  _iconEuler = icon.Rotation();
  _iconSeq = Sequence::Create(*this)
                 .Unscaled()
                 .KillWhenInactive(GetNode())
                 .Append(TweenScale(icon, _iconScale * TOGGLE_SQUASH, TOGGLE_IN_DUR).Ease(OutQuad))
                 .Join(TweenRotation(icon, _iconEuler - TOGGLE_TWIST, TOGGLE_IN_DUR).Ease(OutQuad))
                 .Append(TweenScale(icon, _iconScale, TOGGLE_OUT_DUR).Ease(OutBack{TOGGLE_OVERSHOOT}))
                 .Join(TweenRotation(icon, _iconEuler, TOGGLE_OUT_DUR).Ease(OutBack{TOGGLE_OVERSHOOT}))
                 .OnKill([this] {
                   // The icon may be gone by the time the sequence is killed, so the Ref is tested
                   // again here.
                   if (!_iconTf) return;
                   _iconTf->SetScale(_iconScale);
                   _iconTf->SetRotation(_iconEuler);
                 });
}

void AutoPlayController::PlayFastForwardEffect() {
  _ffSeq.Kill();
  if (!_ffTf) return;
  Node& ff = *_ffTf;
  // Read after the kill for the same reason as in PlayToggleEffect. From a rest scale of 1 by 1
  // the surge goes to 1.22 by 1.04 and then settles back.
  _ffScale = ff.Scale();
  _ffSeq = Sequence::Create(*this)
               .Unscaled()
               .KillWhenInactive(GetNode())
               .Append(TweenScale(ff, {_ffScale.x * FF_SURGE_X, _ffScale.y * FF_SURGE_Y}, FF_IN_DUR).Ease(OutQuad))
               .Append(TweenScale(ff, _ffScale, FF_OUT_DUR).Ease(OutBack{FF_OVERSHOOT}))
               .OnKill([this] {
                 if (_ffTf) _ffTf->SetScale(_ffScale);
               });
}

// Each sequence's OnKill restores the rest pose, so a button hidden in mid-effect does not come
// back distorted.
void AutoPlayController::KillEffects() {
  _iconSeq.Kill();
  _ffSeq.Kill();
}

}  // namespace lorimend
