#pragma once
// What a component tells layout about the size its node would like: labels, images and layout groups answer it.
// It lives below everything that draws so that all of it can take part; layout, which sits above, listens for
// changes through the hook here.

#include <functional>

namespace lorimend {

class Node;

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  // A share of the space left over; layout uses it as the grow of a node that does not set one.
  float flexible = 0;
};

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Not const: answers are usually measured once and kept until the element changes.
  virtual LayoutSizes LayoutWidth() = 0;
  // For the width the node will have: wrapped text grows taller as it narrows.
  virtual LayoutSizes LayoutHeight(float width) = 0;

  // An element calls this on its node whenever its answers change (new text, a new sprite).
  static void Changed(Node& node);
  // Set by layout when it starts.
  static void SetChangeListener(std::function<void(Node&)> listener);
};

}  // namespace lorimend
