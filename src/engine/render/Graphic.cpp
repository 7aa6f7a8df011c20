#include "engine/render/Graphic.h"

#include "engine/scene/SceneManager.h"

namespace lorimend {

void Graphic::SetColor(const Color& color) {
  if (color == _color) return;
  _color = color;
  SetDirty();
}

void Graphic::SetDirty() { SceneManager::Get().MarkChanged(); }

}  // namespace lorimend
