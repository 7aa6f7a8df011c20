#pragma once
// The small view of one stat cost on a classic choice button: the stat's icon beside the number of points. The
// button fills it; diamonds and stat flights read where its icon sits.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>

namespace lorimend {

class Image;
class Label;
class Node;
class Sprite;

class CostChip final : public Component {
 public:
  Ref<Image> iconImage;
  Ref<Label> valueText;
  // Skinned by the theme, never driven here.
  Ref<Image> backgroundImage;

  // The icon shows only when there is one, the number only when it is not empty.
  void SetStatCost(const std::shared_ptr<Sprite>& icon, std::string_view costText);

  // Where a stat flight lands: the icon, else the chip itself.
  Node& IconRect() const;
  std::shared_ptr<Sprite> IconSprite() const;
  Label* ValueText() const { return valueText.Get(); }
};

}  // namespace lorimend
