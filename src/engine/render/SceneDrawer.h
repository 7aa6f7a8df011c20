#pragma once
// Turns the scene into a frame's draw list: every canvas in drawing order, and in each its subtree in tree order.
// Draw scopes wrap their node's subtree, active graphics add themselves, inactive nodes are skipped, and a nested
// canvas that overrides the sorting waits for its own turn. A canvas that an offscreen layer draws, or that an idle one
// hides, is left out. A subtree that is wholly clipped away is not visited.

namespace lorimend {

class Canvas;
class DrawList;
class Node;

class SceneDrawer {
 public:
  static void DrawAll(DrawList& list);
  static void DrawCanvas(const Canvas& canvas, DrawList& list);

 private:
  static void DrawNode(const Node& node, const Node& canvasNode, DrawList& list);
};

}  // namespace lorimend
