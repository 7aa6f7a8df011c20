#pragma once
// Runs layout on what changed. Marking a node dirty walks up while each parent lays its children out by their
// sizes, so the pass starts at the highest node whose rectangle depends on the change; once a frame, in the layout
// phase, only those roots and the parts of their subtrees whose sizes moved are laid out again. ForceRebuild lays a
// node out at once, for code that must read the result within the frame.

#include "engine/scene/Component.h"
#include "engine/scene/LayoutElement.h"

#include <cstdint>

namespace lorimend {

class Node;

// A component that sets rectangles: its node's own (fitters) or its children's (layout groups).
class LayoutController : public Component {
 public:
  // Sets the node's own size. Runs before ArrangeChildren.
  virtual void FitSelf() {}
  virtual void ArrangeChildren() {}
  // Whether this controller sets the rectangle of that child from the child's sizes.
  virtual bool Arranges(const Node& child) const { return false; }
  // Forgets measured sizes, because something below changed.
  virtual void ForgetMeasures() {}

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRectChanged() override;

 private:
  friend class LayoutPass;
  bool _dirty = false;
};

class Layout {
 public:
  // What a node asks for along one axis: the largest answer of its live layout elements, or, without any, its size.
  static LayoutSizes WidthOf(const Node& node);
  static LayoutSizes HeightOf(const Node& node, float width);

  // The node's content or preferred size changed.
  static void MarkDirty(Node& node);
  // The node's own rectangle changed size: its children need placing again, nothing above it does.
  static void MarkArrangeDirty(Node& node);
  // Lays out the dirty part above and below this node now.
  static void ForceRebuild(Node& node);
  // Lays out everything dirty now: the layout phase's work, and what code that must read sizes mid-frame calls.
  static void RunPending();

  // Nodes laid out since start: what a change costs.
  static uint64_t RebuildCount();
};

}  // namespace lorimend
