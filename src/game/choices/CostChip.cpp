/*
 * Fills one cost chip with its icon and number, and tells callers where the icon sits so that
 * effects can aim at it.
 */
#include "game/choices/CostChip.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace lorimend {

void CostChip::SetStatCost(const std::shared_ptr<Sprite>& icon, std::string_view costText) {
  // A null icon still replaces the old one and switches the image off, so a reused chip shows no
  // earlier stat.
  if (iconImage) {
    iconImage->SetSprite(icon);
    iconImage->SetEnabled(icon != nullptr);
  } else {
    Log::Error("[CostChip] '{}' has no icon image wired; its icon stays as it is.", GetNode().Name());
  }
  if (!valueText) {
    Log::Error("[CostChip] '{}' has no value text wired; its cost cannot show.", GetNode().Name());
    return;
  }
  valueText->SetText(costText);
  valueText->GetNode().SetActive(!costText.empty());
}

Node& CostChip::IconRect() const { return iconImage ? iconImage->GetNode() : GetNode(); }

std::shared_ptr<Sprite> CostChip::IconSprite() const { return iconImage ? iconImage->GetSprite() : nullptr; }

}  // namespace lorimend
