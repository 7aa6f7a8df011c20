#pragma once
// Keeps the video area in the portrait aspect the story videos are made in, through the aspect fitter on the same
// node.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/layout/AspectFitter.h"

namespace lorimend {

class PortraitVideoAspect final : public Component {
 public:
  static constexpr float SourceWidth = 1124;
  static constexpr float SourceHeight = 1750;
  static constexpr float SourceAspect = SourceWidth / SourceHeight;

  // Authored.
  AspectMode aspectMode = AspectMode::WidthControlsHeight;

 protected:
  void OnEnable() override;

 private:
  void Apply();

  Ref<AspectFitter> _fitter;
};

}  // namespace lorimend
