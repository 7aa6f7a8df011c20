/*
 * Switches between the on and the off image of a legend; once SetActiveState has run, enabling the
 * component no longer reapplies its state by itself.
 */
#include "game/panels/BarLegends.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace lorimend {

void BarLegends::OnEnable() {
  if (applyWhenEnabled && !_runtimeControlled) SetLegend(legend, active);
}

void BarLegends::SetActiveState(bool isActive) {
  _runtimeControlled = true;
  SetLegend(legend, isActive);
}

void BarLegends::SetLegend(Legends newLegend, bool isActive) {
  legend = newLegend;
  active = isActive;
  if (!useAssignedSprites) {
    auto icons = std::ranges::find(legendIcons, newLegend, &LegendIcons::legend);
    // A legend without an entry keeps the sprites its images already have, and the switch between
    // the two images below still takes place.
    if (icons != legendIcons.end()) {
      if (onImage) onImage->SetSprite(icons->on);
      if (offImage) offImage->SetSprite(icons->off);
    }
  }
  ShowImage(onImage.Get(), isActive);
  ShowImage(offImage.Get(), !isActive);
}

void BarLegends::ShowImage(Image* image, bool shown) {
  if (!image) return;
  image->GetNode().SetActive(shown);
  image->SetEnabled(shown);
}

}  // namespace lorimend
