#include "engine/render/Canvas.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <tuple>

namespace lorimend {

void Canvas::SetSortOrder(int order) {
  if (order == _sortOrder) return;
  _sortOrder = order;
  SceneManager::Get().MarkChanged();
}

void Canvas::SetOverrideSorting(bool overrides) {
  if (overrides == _overrideSorting) return;
  _overrideSorting = overrides;
  SceneManager::Get().MarkChanged();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  _match = std::clamp(match, 0.f, 1.f);
  SceneManager::Get().MarkChanged();
}

bool Canvas::IsRoot() const {
  for (const Node* node = GetNode().Parent(); node; node = node->Parent()) {
    const auto* canvas = node->Get<Canvas>();
    if (canvas && canvas->IsActiveAndEnabled()) return false;
  }
  return true;
}

std::vector<Canvas*> Canvas::InDrawOrder() {
  std::vector<std::tuple<int, size_t, Canvas*>> ordered;
  for (Canvas* canvas : SceneManager::Get().FindAll<Canvas>()) {
    if (canvas->IsActiveAndEnabled() && (canvas->IsRoot() || canvas->OverrideSorting())) {
      ordered.emplace_back(canvas->SortOrder(), ordered.size(), canvas);
    }
  }
  std::sort(ordered.begin(), ordered.end());
  std::vector<Canvas*> canvases;
  for (const auto& [order, index, canvas] : ordered) canvases.push_back(canvas);
  return canvases;
}

void Canvas::OnEnable() { SceneManager::Get().MarkChanged(); }

}  // namespace lorimend
