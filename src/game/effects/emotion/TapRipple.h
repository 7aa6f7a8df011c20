#pragma once
// A ring that widens and fades where the player tapped, then removes its node; on unscaled time.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace lorimend {

class CanvasGroup;

class TapRipple final : public Component {
 public:
  static constexpr float DURATION_SECONDS = 0.55f;
  static constexpr float START_SCALE = 0.35f;
  static constexpr float END_SCALE = 1.25f;

  Ref<CanvasGroup> group;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  double _startedAt = 0;
};

}  // namespace lorimend
