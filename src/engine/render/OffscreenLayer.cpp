/*
 * Keeps one shared list of enabled layers, which the renderer walks to fill their textures, and
 * tells the scene drawer which canvases to leave off the screen.
 */
#include "engine/render/OffscreenLayer.h"

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace lorimend {
namespace {

std::vector<OffscreenLayer*>& Layers() {
  static std::vector<OffscreenLayer*> layers;
  return layers;
}

}  // namespace

const std::vector<OffscreenLayer*>& OffscreenLayer::Live() { return Layers(); }

bool OffscreenLayer::DrawsOffscreen(const Canvas& canvas) {
  const auto* layer = canvas.GetNode().Get<OffscreenLayer>();
  // With inline drawing on, an enabled layer gives false and its canvas goes to the screen; a
  // disabled one still gives true, which keeps its canvas hidden.
  return layer && !(_drawnInline && layer->IsActiveAndEnabled());
}

Canvas* OffscreenLayer::GetCanvas() const { return GetNode().Get<Canvas>(); }

Vec2 OffscreenLayer::ViewportToWorld(Vec2 viewport) const {
  Rect rect = GetNode().WorldRect();
  return rect.Min() + viewport * rect.Size();
}

Vec2 OffscreenLayer::WorldToViewport(Vec2 world) const {
  Rect rect = GetNode().WorldRect();
  // A collapsed rectangle divides by 1 rather than by 0.
  return (world - rect.Min()) / glm::max(rect.Size(), Vec2(1, 1));
}

void OffscreenLayer::OnEnable() {
  if (std::ranges::find(Layers(), this) == Layers().end()) Layers().push_back(this);
  SceneManager::Get().MarkChanged();
}

void OffscreenLayer::OnDisable() {
  std::erase(Layers(), this);
  SceneManager::Get().MarkChanged();
}

// The list holds raw pointers, so none may outlast its layer.
void OffscreenLayer::OnDestroy() { std::erase(Layers(), this); }

}  // namespace lorimend
