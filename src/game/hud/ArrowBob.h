#pragma once
// A looping nudge that draws the eye to an arrow or a badge: a quick dip with a swell, a hold, and back, then a rest.

#include "engine/core/Geometry.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

namespace lorimend {

class ArrowBob : public Component {
 public:
  static constexpr float TickDuration = 0.16f;
  static constexpr float TickPunch = 3;
  static constexpr float RelaxDuration = 0.12f;
  static constexpr float HoldDuration = 0.22f;
  static constexpr float ReturnDuration = 0.14f;

  float bobDistance = 16;
  float bobDuration = 0.55f;
  float scalePunch = 0.1f;
  bool downward = true;

  bool IsBobbing() const { return _seq.IsActive(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Restore();

  Vec2 _basePos{0, 0};
  Vec2 _baseScale{1, 1};
  Sequence _seq;
};

}  // namespace lorimend
