#include "engine/render/Graphic.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace lorimend {
namespace {

// Whether the groups over a node leave it fully transparent, as its canvas draws it: groups nest inwards in
// component order, one that ignores its parents ends the product, and a canvas drawn on its own starts afresh.
bool TransparentThroughGroups(const Node& node) {
  float alpha = 1;
  for (const Node* current = &node; current; current = current->Parent()) {
    bool canvasStartsHere = false;
    for (size_t index = current->ComponentCount(); index-- > 0;) {
      const Component& component = current->ComponentAt(index);
      if (!component.IsActiveAndEnabled()) continue;
      if (const auto* group = dynamic_cast<const CanvasGroup*>(&component)) {
        alpha *= group->Alpha();
        if (group->IgnoreParentGroups()) return alpha <= 0;
      } else if (const auto* canvas = dynamic_cast<const Canvas*>(&component)) {
        canvasStartsHere = canvasStartsHere || canvas->OverrideSorting() || canvas->IsRoot();
      }
    }
    if (canvasStartsHere) break;
  }
  return alpha <= 0;
}

}  // namespace

void Graphic::SetColor(const Color& color) {
  if (color == _color) return;
  _color = color;
  SetDirty();
}

void Graphic::SetDirty() {
  // Fully transparent, it shows no change (a loading pulse breathing on a faded-out button); the group's alpha marks
  // the frame when it shows the graphic again.
  if (IsActiveAndEnabled() && !TransparentThroughGroups(GetNode())) SceneManager::Get().MarkChanged();
}

void Graphic::OnEnable() { SceneManager::Get().MarkChanged(); }

void Graphic::OnDisable() { SceneManager::Get().MarkChanged(); }

}  // namespace lorimend
