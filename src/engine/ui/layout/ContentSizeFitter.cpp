/*
 * Copies the preferred size that Layout measures onto the node, along the chosen axes.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/scene/Node.h"

namespace lorimend {

void ContentSizeFitter::SetFit(bool width, bool height) {
  if (width == _fitWidth && height == _fitHeight) return;
  _fitWidth = width;
  _fitHeight = height;
  Layout::MarkDirty(GetNode());
}

void ContentSizeFitter::FitSelf() {
  Node& node = GetNode();
  if (_fitWidth) node.SetWidth(Layout::WidthOf(node).preferred);
  // Comes after the width, because the height is measured at the width just set.
  if (_fitHeight) node.SetHeight(Layout::HeightOf(node, node.Size().x).preferred);
}

}  // namespace lorimend
