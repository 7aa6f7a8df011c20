#pragma once
// Swings the bottom padding of a vertical layout by a few whole units, so that the layout, and the scroll view that
// holds it, is laid out again on most frames while its messages grow. It writes only when the whole-unit value
// changes, so at most one forced layout a frame.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <limits>

namespace lorimend {

class FlexLayout;
class Node;

class ScrollRectUpdateFixer : public Component {
 public:
  // Found on the same node when the component starts.
  Ref<FlexLayout> layoutGroup;
  float amplitude = 20;
  // Radians a second.
  float speed = 2;
  float basePadding = 0;
  Ref<Node> rectTransform;

  int32_t LastPadding() const { return _lastSinePadding; }

 protected:
  void OnStart() override;
  void Update() override;

 private:
  int32_t _lastSinePadding = std::numeric_limits<int32_t>::min();
};

}  // namespace lorimend
