#pragma once
// The auto-play and fast-forward controls. While auto-play is on, every beat and segment-start stop fires by itself
// after a delay taken from the reading speed and the length of the beat's text (and a little longer while a voice
// line still plays); a scene end waits for a tap on the toggle. The toggle also pauses and resumes auto-play, and
// fast-forward skips the current wait at once.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"
#include "game/playback/AdvanceKind.h"
#include "game/state/GamePause.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace lorimend {

class Button;
class CanvasGroup;
class Image;
class Node;
class Sprite;

class AutoPlayController final : public Component {
 public:
  static constexpr float TOGGLE_SQUASH = 0.82f;
  static constexpr float TOGGLE_TWIST = 14;
  static constexpr float TOGGLE_IN_DUR = 0.06f;
  static constexpr float TOGGLE_OUT_DUR = 0.24f;
  static constexpr float TOGGLE_OVERSHOOT = 3.6f;
  static constexpr float FF_SURGE_X = 1.22f;
  static constexpr float FF_SURGE_Y = 1.04f;
  static constexpr float FF_IN_DUR = 0.05f;
  static constexpr float FF_OUT_DUR = 0.22f;
  static constexpr float FF_OVERSHOOT = 3.2f;
  // What a beat's delay adds to its base, whatever the reading speed.
  static constexpr float BEAT_DELAY_PAD = 0.75f;

  // Raised on every accepted tap of the toggle, before the tap takes effect.
  static inline Signal<> TogglePressed;

  // Set when the scene is built; every one may be missing.
  Ref<CanvasGroup> canvasGroup;
  Ref<Button> toggleButton;
  Ref<Image> iconImage;
  std::shared_ptr<Sprite> runningIcon;
  std::shared_ptr<Sprite> pausedIcon;
  Ref<Button> fastForwardButton;
  Ref<Node> fastForwardActive;
  Ref<Node> fastForwardDisabled;
  float perCharFast = 0.015f;
  float perCharSlow = 0.08f;
  float baseDelayFast = 0.3f;
  float baseDelaySlow = 1;
  float gateDelayFast = 0.6f;
  float gateDelaySlow = 1.6f;
  float minDelay = 1.2f;
  float maxDelay = 12;
  float voiceGraceMax = 8;

  void SetVisible(bool visible);
  void ArmAdvance(AdvanceKind kind, std::function<void()> onAdvance);
  void ArmSceneEnd(std::function<void()> onContinue);
  void ResetState();
  bool IsWaitingForTap() const { return _visible && (_paused || _awaitingContinue); }
  bool FastForwardUsable() const { return _visible && !_paused && !_awaitingContinue && _armed; }
  void ResumeIfWaiting();
  float ComputeDelay(AdvanceKind kind) const;
  // Characters of UTF-8 text.
  static size_t CharacterCount(std::string_view text);

  bool IsVisible() const { return _visible; }
  bool IsPaused() const { return _paused; }
  bool IsArmed() const { return _armed; }
  bool IsAwaitingContinue() const { return _awaitingContinue; }

  // The buttons' clicks.
  void OnTogglePressed();
  void OnFastForwardPressed();

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void SetPaused(bool paused);
  static bool IsVoicePlaying();
  void Disarm();
  void ReleasePause();
  void RefreshIcon();
  void RefreshFastForward();
  void PlayToggleEffect();
  void PlayFastForwardEffect();
  void KillEffects();
  void Fire();

  bool _visible = false;
  bool _armed = false;
  float _remaining = 0;
  float _voiceWait = 0;
  std::function<void()> _onAdvance;
  bool _paused = false;
  GamePause::Hold _holdingPause;
  bool _awaitingContinue = false;
  std::function<void()> _continueCallback;
  Ref<Node> _iconTf;
  Vec2 _iconScale{1, 1};
  float _iconEuler = 0;
  Sequence _iconSeq;
  Ref<Node> _ffTf;
  Vec2 _ffScale{1, 1};
  Sequence _ffSeq;
  bool _ffUsable = false;
  bool _ffApplied = false;
};

}  // namespace lorimend
