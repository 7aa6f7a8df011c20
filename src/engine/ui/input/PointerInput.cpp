/*
 * Converts window positions to world space and queues each input as a closure for the event
 * system, which handles it in its next input phase. The queries at the end answer at once from the
 * state as it stands, without waiting for queued input.
 */
#include "engine/ui/input/PointerInput.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/input/EventSystem.h"
#include "engine/ui/input/Raycaster.h"

namespace lorimend {
// Flips y from top-down to bottom-up: on a screen 1920 high, y 100 becomes 1820.
Vec2 PointerInput::ToWorld(Vec2 windowPixels) {
  return {windowPixels.x, SceneManager::Get().ScreenSize().y - windowPixels.y};
}

void PointerInput::Press(Vec2 windowPixels, int pointerId) {
  Vec2 world = ToWorld(windowPixels);
  EventSystem::Get().Enqueue([=] { EventSystem::Get().HandlePress(pointerId, world); });
}

void PointerInput::Move(Vec2 windowPixels, int pointerId) {
  Vec2 world = ToWorld(windowPixels);
  EventSystem::Get().Enqueue([=] { EventSystem::Get().HandleMove(pointerId, world); });
}

void PointerInput::Release(int pointerId) {
  EventSystem::Get().Enqueue([=] { EventSystem::Get().HandleRelease(pointerId, std::nullopt); });
}

void PointerInput::Release(Vec2 windowPixels, int pointerId) {
  Vec2 world = ToWorld(windowPixels);
  EventSystem::Get().Enqueue([=] { EventSystem::Get().HandleRelease(pointerId, world); });
}

// Both halves run in the same frame, in this order, so the touch list shows a began and an ended
// touch.
void PointerInput::Tap(Vec2 windowPixels, int pointerId) {
  Press(windowPixels, pointerId);
  Release(windowPixels, pointerId);
}

void PointerInput::Wheel(Vec2 windowPixels, Vec2 steps) {
  Vec2 world = ToWorld(windowPixels);
  EventSystem::Get().Enqueue([=] { EventSystem::Get().HandleWheel(world, steps); });
}

const std::vector<Touch>& PointerInput::Touches() { return EventSystem::Get().Touches(); }

// False for a pointer that has not yet had a press or move handled.
bool PointerInput::IsPointerOverInterface(int pointerId) {
  auto position = EventSystem::Get().PointerPosition(pointerId);
  return position && Raycaster::Topmost(*position) != nullptr;
}

bool PointerInput::IsOverInterface(Vec2 windowPixels) { return Raycaster::Topmost(ToWorld(windowPixels)) != nullptr; }

}  // namespace lorimend
