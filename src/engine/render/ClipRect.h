#pragma once
// Clips its node's subtree to the node's rectangle (its bounding box, when rotated): scroll views, masks, the chat.
// What falls outside costs nothing: the drawing pass skips a child subtree that lies wholly outside the clip, and
// the draw list drops what remains outside.

#include "engine/core/Geometry.h"
#include "engine/render/Graphic.h"

namespace lorimend {

class Node;

class ClipRect : public DrawScope {
 public:
  // Whether a world point survives every clip above the node, so that input can ignore what is clipped away.
  static bool Shows(const Node& node, Vec2 worldPoint);

  void BeginDraw(DrawList& list) override;
  void EndDraw(DrawList& list) override;
  std::optional<Rect> HitClip() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lorimend
