#pragma once
// Sizes its node to the preferred size of what it holds (its layout group, its label), along one or both axes; the
// other axis keeps whatever size the node is given. A node placed by a parent's layout is sized by that layout.

#include "engine/ui/layout/Layout.h"

namespace lorimend {

class ContentSizeFitter : public LayoutController {
 public:
  ContentSizeFitter() = default;
  ContentSizeFitter(bool fitWidth, bool fitHeight) : _fitWidth(fitWidth), _fitHeight(fitHeight) {}

  bool FitsWidth() const { return _fitWidth; }
  bool FitsHeight() const { return _fitHeight; }
  void SetFit(bool width, bool height);

  void FitSelf() override;

 private:
  bool _fitWidth = false;
  bool _fitHeight = true;
};

}  // namespace lorimend
