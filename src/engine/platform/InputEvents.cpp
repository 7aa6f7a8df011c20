/*
 * Converts pointer positions to world space and holds the shared input signals.
 */
#include "engine/platform/InputEvents.h"

#include "engine/scene/SceneManager.h"

namespace lorimend {

// On a screen 1080 high, window y 100 becomes world y 980.
Vec2 WindowPointerEvent::WorldPosition() const { return {position.x, SceneManager::Get().ScreenSize().y - position.y}; }

InputEvents& InputEvents::Get() {
  static InputEvents events;
  return events;
}

}  // namespace lorimend
