#pragma once
// Moves the edges of a node's hit rectangle outwards by insets in the node's own units, so that a small or squashed
// control still takes touches over a comfortable area. Negative insets move the edges inwards.

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace lorimend {

class HitPadding : public Component {
 public:
  HitPadding() = default;
  explicit HitPadding(Insets padding) : _padding(padding) {}

  const Insets& Padding() const { return _padding; }
  void SetPadding(Insets padding) { _padding = padding; }

  // The node's local rectangle with this node's padding applied, when it has one.
  static Rect HitRect(const Node& node);

 private:
  Insets _padding;
};

}  // namespace lorimend
