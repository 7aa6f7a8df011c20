#include "engine/render/Graphic.h"

#include "engine/scene/SceneManager.h"

namespace lorimend {

void Graphic::SetColor(const Color& color) {
  if (color == _color) return;
  _color = color;
  SetDirty();
}

void Graphic::SetDirty() {
  if (IsActiveAndEnabled()) SceneManager::Get().MarkChanged();
}

void Graphic::OnEnable() { SceneManager::Get().MarkChanged(); }

void Graphic::OnDisable() { SceneManager::Get().MarkChanged(); }

}  // namespace lorimend
