#pragma once
// Keeps the fetching overlay's icon alive: a slow breath with a wobble and a bob, on unscaled time, and a swell
// while a pointer hovers it.

#include "engine/core/Geometry.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/ui/input/PointerEvents.h"

namespace lorimend {

class FetchingIconAnimator : public Component, public IPointerEnterHandler, public IPointerLeaveHandler {
 public:
  static constexpr float BOUNCE_SCALE = 1.08f;
  static constexpr float BOUNCE_DURATION = 0.7f;
  static constexpr bool ENABLE_WOBBLE = true;
  static constexpr float WOBBLE_DEGREES = 5;
  static constexpr bool ENABLE_BOB = true;
  static constexpr float BOB_AMOUNT = 6;
  static constexpr bool ENABLE_HOVER = true;
  static constexpr float HOVER_SCALE = 1.2f;
  static constexpr float HOVER_DURATION = 0.25f;

  bool Idling() const { return _idle.IsPlaying(); }

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The wobble's way back to rest is half as long as each swing.
  static constexpr float SETTLE_DURATION = BOUNCE_DURATION / 2;

  void StartIdle();
  void Restore();

  Sequence _idle;
  Tween _hover;
  Vec2 _baseScale{1, 1};
  float _baseRotation = 0;
  Vec2 _basePosition{0, 0};
  bool _hovering = false;
};

}  // namespace lorimend
