/*
 * Stores the insets and marks the scene changed only when they differ from the last ones.
 */
#include "engine/platform/Screen.h"

#include "engine/scene/SceneManager.h"

namespace lorimend {

void Screen::SetSafeArea(Insets insets) {
  if (insets == _safeArea) return;
  _safeArea = insets;
  SceneManager::Get().MarkChanged();
}

}  // namespace lorimend
