#pragma once
// One stat badge of a message, as the message keeps it: which story variable it stands for, the parts of its view,
// and the whole-number change it shows now (0 while it is not in use).

#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace lorimend {

class Image;
class Label;
class Node;

struct ZB_VarBadge {
  std::string variableName;
  Ref<Node> root;
  Ref<Label> valueText;
  Ref<Image> nameIcon;
  Ref<Label> nameLabel;
  Ref<Image> background;
  int32_t currentDelta = 0;
  // The change is handed to a HUD count held for it: one this badge started for its beat's own change, or the one
  // the story started for a picked option's outcome. Other changes only play on the HUD.
  bool deliversCount = false;
};

}  // namespace lorimend
