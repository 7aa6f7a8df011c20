#pragma once
// Gives a background image a slow breath: its scale swells to 1.1 times its base and back every 8 seconds.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace lorimend {

class Image;

class BootLoadingEffect final : public Component {
 public:
  static constexpr float BREATH_SCALE = 0.1f;
  static constexpr float BREATH_PERIOD_SECONDS = 8;

  // Set by the authors.
  Ref<Image> background;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ResetScale();

  Vec2 _bgBaseScale{1, 1};
  double _startTime = 0;
};

}  // namespace lorimend
