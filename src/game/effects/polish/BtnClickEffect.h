#pragma once
// The tactile feel of a button: on press it plays the click sound with a haptic cue, squashes the button while it is
// held (growing its hit padding so that the squashed face still takes touches over at least its rest area) and pops
// it back with a little overshoot on release. Everything runs on unscaled time and ends at the rest pose.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"
#include "engine/ui/input/PointerEvents.h"
#include "game/audio/HapticCue.h"

#include <cstdint>

namespace lorimend {

class Button;
class GameManager;
class Graphic;
class HitPadding;

class BtnClickEffect final : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static constexpr float PressScaleX = 1.04f;
  static constexpr float PressScaleY = 0.86f;
  static constexpr float PressDuration = 0.06f;
  static constexpr float PopScaleX = 0.97f;
  static constexpr float PopScaleY = 1.1f;
  static constexpr float PopDuration = 0.09f;
  static constexpr float SettleDuration = 0.14f;
  static constexpr float SettleOvershoot = 3.0f;

  // ---- Authored
  // Off where the button's own code plays its click.
  bool useAudioEffect = true;
  bool useAnimEffect = true;
  HapticCue hapticCue = HapticCue::RigidImpact;
  // The button on the same node when unset at creation.
  Ref<Button> button;
  // Whose hit padding grows while the button is held: the button's tint target, else a graphic on the same node.
  Ref<Graphic> hitGraphic;
  // Looked up once before the first frame when unset.
  Ref<GameManager> gameManager;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  // Kills a running press or release, restores the rest scale and hit padding and forgets the press. The flag is
  // kept for callers that name whether the interrupted press should be undone; the rest pose is restored either way.
  void CancelTransientScaleAnimation(bool restoreInterruptedPressScale = true);

  bool IsPressed() const { return _isPressed; }
  bool IsAnimating() const { return _seq.IsActive(); }
  const Vec2& BaseScale() const { return _baseScale; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void PlayClick();
  void EnlargeHitArea(float factor);
  void RestorePadding();
  void RestoreRest();

  Insets _basePadding;
  Vec2 _baseScale{1, 1};
  Sequence _seq;
  int32_t _version = 0;
  bool _isPressed = false;
  Ref<HitPadding> _padding;
};

}  // namespace lorimend
