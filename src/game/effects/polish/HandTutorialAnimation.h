#pragma once
// Bobs a tutorial hand up and down for ever, between two heights, on unscaled time, so that the hand seems to point
// at what it rests over. Disabled, the hand waits at its upper height.

#include "engine/core/Object.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"

namespace lorimend {

class Node;

class HandTutorialAnimation final : public Component {
 public:
  static constexpr float DEFAULT_START_Y = 250;
  static constexpr float DEFAULT_END_Y = 300;
  static constexpr float DEFAULT_DURATION = 0.6f;

  // ---- Authored
  // The component's own node when unset.
  Ref<Node> handRect;
  float startY = DEFAULT_START_Y;
  float endY = DEFAULT_END_Y;
  float duration = DEFAULT_DURATION;
  Easing ease = InOutSine;

  // Restarts the bob from startY.
  void PlayAnimation();

  bool IsAnimating() const { return _animTween.IsActive(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Tween _animTween;
};

}  // namespace lorimend
