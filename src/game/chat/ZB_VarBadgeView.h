#pragma once
// The parts of a stat badge as its template builds them, for the message that shows the badge to fill in.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace lorimend {

class CanvasGroup;
class Image;
class Label;

class ZB_VarBadgeView : public Component {
 public:
  Ref<Image> iconImage;
  Ref<Label> nameLabel;
  Ref<Label> valueLabel;
  Ref<Image> backgroundImage;
  Ref<CanvasGroup> canvasGroup;
};

}  // namespace lorimend
