/*
 * Gives a node's local rectangle, widened by its padding component only while that component is
 * active and enabled.
 */
#include "engine/ui/input/HitPadding.h"

#include "engine/scene/Node.h"

namespace lorimend {

Rect HitPadding::HitRect(const Node& node) {
  Rect rect = node.LocalRect();
  const auto* padding = node.Get<HitPadding>();
  if (!padding || !padding->IsActiveAndEnabled()) return rect;
  const Insets& insets = padding->_padding;
  return rect.Expanded(insets.left, insets.right, insets.bottom, insets.top);
}

}  // namespace lorimend
