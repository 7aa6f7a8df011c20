#include "engine/render/SceneDrawer.h"

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Node.h"

namespace lorimend {
namespace {

bool DrawsSeparately(const Node& node) {
  for (size_t index = 0; index < node.ComponentCount(); ++index) {
    auto* canvas = dynamic_cast<const Canvas*>(&node.ComponentAt(index));
    if (canvas && canvas->IsActiveAndEnabled() && canvas->OverrideSorting()) return true;
  }
  return false;
}

DrawScope* LiveScope(const Node& node, size_t index) {
  auto* scope = dynamic_cast<DrawScope*>(&node.ComponentAt(index));
  return scope && scope->IsActiveAndEnabled() ? scope : nullptr;
}

// A transparent subtree is still visited: a group below may ignore the groups above it.
bool ClippedAway(const DrawList& list) {
  const Rect* clip = list.Clip();
  return clip && clip->Empty();
}

void DrawGraphic(Graphic& graphic, DrawList& list) {
  // One graphic with bad data must not take the whole picture down.
  try {
    graphic.Draw(list);
  } catch (...) {
    Log::Error("[SceneDrawer] {}.Draw threw: {}", TypeName(graphic), DescribeError(std::current_exception()));
  }
}

}  // namespace

void SceneDrawer::DrawAll(DrawList& list) {
  for (const Canvas* canvas : Canvas::InDrawOrder()) {
    // A layer's canvas reaches the screen through the image that shows the layer's texture.
    if (!OffscreenLayer::DrawsOffscreen(*canvas)) DrawCanvas(*canvas, list);
  }
}

void SceneDrawer::DrawCanvas(const Canvas& canvas, DrawList& list) {
  DrawNode(canvas.GetNode(), canvas.GetNode(), list);
}

void SceneDrawer::DrawNode(const Node& node, const Node& canvasNode, DrawList& list) {
  if (!node.ActiveInHierarchy()) return;
  if (&node != &canvasNode && DrawsSeparately(node)) return;
  size_t count = node.ComponentCount();
  for (size_t index = 0; index < count; ++index) {
    if (auto* scope = LiveScope(node, index)) scope->BeginDraw(list);
  }
  if (!ClippedAway(list)) {
    for (size_t index = 0; index < count; ++index) {
      auto* graphic = dynamic_cast<Graphic*>(&node.ComponentAt(index));
      if (graphic && graphic->IsActiveAndEnabled()) DrawGraphic(*graphic, list);
    }
    for (size_t index = 0; index < node.ChildCount(); ++index) DrawNode(node.Child(index), canvasNode, list);
  }
  // Drawing changes no component's state, so the same scopes close, innermost first.
  for (size_t index = count; index-- > 0;) {
    if (auto* scope = LiveScope(node, index)) scope->EndDraw(list);
  }
}

}  // namespace lorimend
