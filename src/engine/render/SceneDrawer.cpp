#include "engine/render/SceneDrawer.h"

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Node.h"

namespace lorimend {
namespace {

constexpr size_t SCOPES_ON_ONE_NODE = 4;

bool DrawsSeparately(const Node& node) {
  for (size_t index = 0; index < node.ComponentCount(); ++index) {
    auto* canvas = dynamic_cast<const Canvas*>(&node.ComponentAt(index));
    if (canvas && canvas->IsActiveAndEnabled() && canvas->OverrideSorting()) return true;
  }
  return false;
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
  for (const Canvas* canvas : Canvas::InDrawOrder()) DrawCanvas(*canvas, list);
}

void SceneDrawer::DrawCanvas(const Canvas& canvas, DrawList& list) {
  DrawNode(canvas.GetNode(), canvas.GetNode(), list);
}

void SceneDrawer::DrawNode(const Node& node, const Node& canvasNode, DrawList& list) {
  if (!node.ActiveInHierarchy()) return;
  if (&node != &canvasNode && DrawsSeparately(node)) return;
  DrawScope* scopes[SCOPES_ON_ONE_NODE];
  size_t scopeCount = 0;
  for (size_t index = 0; index < node.ComponentCount() && scopeCount < SCOPES_ON_ONE_NODE; ++index) {
    auto* scope = dynamic_cast<DrawScope*>(&node.ComponentAt(index));
    if (!scope || !scope->IsActiveAndEnabled()) continue;
    scope->BeginDraw(list);
    scopes[scopeCount++] = scope;
  }
  if (!ClippedAway(list)) {
    for (size_t index = 0; index < node.ComponentCount(); ++index) {
      auto* graphic = dynamic_cast<Graphic*>(&node.ComponentAt(index));
      if (graphic && graphic->IsActiveAndEnabled()) DrawGraphic(*graphic, list);
    }
    for (size_t index = 0; index < node.ChildCount(); ++index) DrawNode(node.Child(index), canvasNode, list);
  }
  while (scopeCount > 0) scopes[--scopeCount]->EndDraw(list);
}

}  // namespace lorimend
