/*
 * Derives a node's size from a ratio of width over height. Changes to the mode or ratio only mark
 * the node for arranging; FitSelf then sets the size, from the node's own other side or from its
 * parent's size.
 */
#include "engine/ui/layout/AspectFitter.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace lorimend {

namespace {

bool ValidRatio(float ratio, float kept) {
  if (ratio > 0 && std::isfinite(ratio)) return true;
  Log::Error("[AspectFitter] A ratio must be a positive number, not {}; keeping {}", ratio, kept);
  return false;
}

}  // namespace

AspectFitter::AspectFitter(AspectMode mode, float ratio) : _mode(mode) {
  if (ValidRatio(ratio, _ratio)) _ratio = ratio;
}

void AspectFitter::SetMode(AspectMode mode) {
  if (mode == _mode) return;
  _mode = mode;
  Layout::MarkArrangeDirty(GetNode());
}

void AspectFitter::SetRatio(float ratio) {
  if (!ValidRatio(ratio, _ratio) || ratio == _ratio) return;
  _ratio = ratio;
  Layout::MarkArrangeDirty(GetNode());
}

void AspectFitter::FitSelf() {
  Node& node = GetNode();
  switch (_mode) {
    case AspectMode::WidthControlsHeight:
      node.SetHeight(node.Size().x / _ratio);
      return;
    case AspectMode::HeightControlsWidth:
      node.SetWidth(node.Size().y * _ratio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
      break;
  }
  if (!node.Parent()) return;
  Vec2 parent = node.Parent()->Size();
  if (parent.x <= 0 || parent.y <= 0) return;
  // In a 200 by 100 parent with ratio 1 the parent is the wider shape: fitting matches the height
  // for 100 by 100, enveloping matches the width for 200 by 200.
  bool parentWider = parent.x / parent.y > _ratio;
  bool matchHeight = _mode == AspectMode::FitInParent ? parentWider : !parentWider;
  Vec2 size = matchHeight ? Vec2(parent.y * _ratio, parent.y) : Vec2(parent.x, parent.x / _ratio);
  node.SetAnchors({0, 0}, {1, 1});
  // With the anchors at the parent's corners the delta is relative to the parent: 100 by 100
  // inside 200 by 100 gives (-100, 0).
  node.SetSizeDelta(size - parent);
  node.SetAnchoredPosition({0, 0});
}

}  // namespace lorimend
