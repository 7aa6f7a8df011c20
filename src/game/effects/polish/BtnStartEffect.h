#pragma once
// A jelly wobble that a start button plays once, shortly after it becomes enabled and interactable: a squash, a
// stretch, a smaller squash, and an elastic settle back to its rest scale, each a little different every time.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

namespace lorimend {

class Button;

class BtnStartEffect final : public Component {
 public:
  static constexpr float START_DELAY = 0.2f;
  static constexpr float TOTAL_DURATION = 0.68f;
  static constexpr float SCALE_VARIANCE = 0.03f;
  static constexpr float TIMING_VARIANCE = 0.1f;

  // ---- Authored
  // The button on the same node when unset at creation.
  Ref<Button> button;

  bool HasPlayed() const { return _hasPlayed; }
  bool IsWobbling() const { return _effectSequence.IsActive(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static Task<> WobbleLater(Ref<BtnStartEffect> self);
  void Wobble();

  Sequence _effectSequence;
  Vec2 _originalScale{1, 1};
  bool _hasPlayed = false;
};

}  // namespace lorimend
