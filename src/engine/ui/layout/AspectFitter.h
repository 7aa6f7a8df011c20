#pragma once
// Keeps its node at a width-to-height ratio: one side follows the other, or the node fits inside its parent, or
// covers it, centred on its pivot. A node placed by a parent's layout is sized by that layout.

#include "engine/ui/layout/Layout.h"

namespace lorimend {

enum class AspectMode { WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class AspectFitter : public LayoutController {
 public:
  AspectFitter() = default;
  AspectFitter(AspectMode mode, float ratio);

  AspectMode Mode() const { return _mode; }
  void SetMode(AspectMode mode);
  // Width over height; anything but a positive finite number is refused with an error.
  float Ratio() const { return _ratio; }
  void SetRatio(float ratio);

  void FitSelf() override;

 private:
  AspectMode _mode = AspectMode::WidthControlsHeight;
  float _ratio = 1;
};

}  // namespace lorimend
