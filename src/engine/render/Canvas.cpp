#include "engine/render/Canvas.h"

#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lorimend {
namespace {

const Canvas* EnclosingCanvas(const Canvas& canvas) {
  for (const Node* node = canvas.GetNode().Parent(); node; node = node->Parent()) {
    for (size_t index = 0; index < node->ComponentCount(); ++index) {
      auto* found = dynamic_cast<const Canvas*>(&node->ComponentAt(index));
      if (found && found->IsActiveAndEnabled()) return found;
    }
  }
  return nullptr;
}

int Depth(const Canvas& canvas) {
  int depth = 0;
  for (const Node* node = canvas.GetNode().Parent(); node; node = node->Parent()) ++depth;
  return depth;
}

// Every canvas that has been enabled, so that fitting them each frame visits a few canvases rather than the whole
// tree. One that is destroyed reads as null and one that is disabled is dropped, until it is enabled again.
std::vector<Ref<Canvas>>& EnabledCanvases() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

}  // namespace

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
  match = std::clamp(match, 0.f, 1.f);
  if (match == _match) return;
  _match = match;
  Fit();
}

bool Canvas::IsRoot() const { return EnclosingCanvas(*this) == nullptr; }

Insets Canvas::SafeArea() const {
  Insets pixels = Screen::SafeArea();
  float scale = _scaleFactor > 0 ? _scaleFactor : 1.f;
  return {pixels.left / scale, pixels.right / scale, pixels.bottom / scale, pixels.top / scale};
}

std::vector<Canvas*> Canvas::InDrawOrder() {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : SceneManager::Get().FindAll<Canvas>()) {
    if (canvas->IsActiveAndEnabled() && (canvas->_overrideSorting || canvas->IsRoot())) canvases.push_back(canvas);
  }
  // Found in scene and tree order, which breaks ties.
  std::vector<std::pair<Canvas*, size_t>> ordered;
  ordered.reserve(canvases.size());
  for (size_t index = 0; index < canvases.size(); ++index) ordered.emplace_back(canvases[index], index);
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    return a.first->_sortOrder != b.first->_sortOrder ? a.first->_sortOrder < b.first->_sortOrder : a.second < b.second;
  });
  for (size_t index = 0; index < ordered.size(); ++index) canvases[index] = ordered[index].first;
  return canvases;
}

void Canvas::Fit() {
  if (const Canvas* parent = EnclosingCanvas(*this)) {
    // A nested canvas lives in its parent's units.
    _scaleFactor = parent->_scaleFactor;
    return;
  }
  Vec2 screen = SceneManager::Get().ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  // Blending the two ratios in log space makes a match of 0.5 treat a screen twice as wide and half as tall as the
  // reference the same as the reference itself.
  float logWidth = std::log2(screen.x / REFERENCE_SIZE.x);
  float logHeight = std::log2(screen.y / REFERENCE_SIZE.y);
  _scaleFactor = std::exp2(logWidth + (logHeight - logWidth) * _match);
  Node& node = GetNode();
  node.SetAnchors({0, 0}, {0, 0});
  node.SetPivot({0, 0});
  node.SetAnchoredPosition({0, 0});
  node.SetSizeDelta(screen / _scaleFactor);
  node.SetScale(_scaleFactor);
}

void Canvas::FitAll() {
  auto& canvases = EnabledCanvases();
  std::erase_if(canvases, [](const Ref<Canvas>& canvas) { return !canvas || !canvas->IsActiveAndEnabled(); });
  // Kept between frames: fitting runs every frame and should not allocate.
  static std::vector<Canvas*> nested;
  nested.clear();
  for (const Ref<Canvas>& canvas : canvases) {
    if (canvas->IsRoot()) {
      canvas->Fit();
    } else {
      nested.push_back(canvas.Get());
    }
  }
  // Nested ones take their parents' scale, outer ones first, so each takes one that is settled.
  std::sort(nested.begin(), nested.end(), [](const Canvas* a, const Canvas* b) { return Depth(*a) < Depth(*b); });
  for (Canvas* canvas : nested) canvas->Fit();
}

void Canvas::OnEnable() {
  auto& canvases = EnabledCanvases();
  if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) canvases.emplace_back(*this);
  Fit();
  SceneManager::Get().MarkChanged();
}

}  // namespace lorimend
