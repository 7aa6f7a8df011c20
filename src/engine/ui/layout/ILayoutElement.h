#pragma once
// What a component tells layout about the size its node would like: labels, images and layout groups answer it.
// Whenever the answers change (new text, a new sprite, children that changed), the component calls
// Layout::MarkDirty on its node.

namespace lorimend {

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  // A share of the space left over; layout uses it as the grow of a node that does not set one.
  float flexible = 0;
};

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual LayoutSizes LayoutWidth() const = 0;
  // For the width the node will have: wrapped text grows taller as it narrows.
  virtual LayoutSizes LayoutHeight(float width) const = 0;
};

}  // namespace lorimend
