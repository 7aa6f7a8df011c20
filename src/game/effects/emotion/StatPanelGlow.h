#pragma once
// The soft glow behind the stat panel while stat changes stream in: it fades in when its node is activated and
// breathes until it is deactivated, on unscaled time. Its group's opacity is put back when it is disabled.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace lorimend {

class CanvasGroup;

class StatPanelGlow final : public Component {
 public:
  static constexpr float FADE_IN_SECONDS = 0.25f;
  static constexpr float BREATH_SECONDS = 1.1f;
  // Opacity swings between these while the glow breathes.
  static constexpr float LOW_ALPHA = 0.6f;
  static constexpr float HIGH_ALPHA = 1;

  Ref<CanvasGroup> group;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  float _restAlpha = 1;
  double _startedAt = 0;
};

}  // namespace lorimend
