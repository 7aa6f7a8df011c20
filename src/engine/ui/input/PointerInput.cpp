#include "engine/ui/input/PointerInput.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/input/EventSystem.h"
#include "engine/ui/input/Raycaster.h"

namespace lorimend {
namespace {

std::vector<PointerInput::Queued>& Queue() {
  static std::vector<PointerInput::Queued> queue;
  return queue;
}

void Enqueue(PointerInput::Queued input) {
  EventSystem::Get();  // makes sure someone handles the queue
  Queue().push_back(input);
}

}  // namespace

Vec2 PointerInput::ToWorld(Vec2 windowPixels) {
  return {windowPixels.x, SceneManager::Get().ScreenSize().y - windowPixels.y};
}

void PointerInput::Press(Vec2 windowPixels, int pointerId) {
  Enqueue({Kind::Press, pointerId, ToWorld(windowPixels), {}});
}

void PointerInput::Move(Vec2 windowPixels, int pointerId) {
  Enqueue({Kind::Move, pointerId, ToWorld(windowPixels), {}});
}

void PointerInput::Release(int pointerId) { Enqueue({Kind::Release, pointerId, std::nullopt, {}}); }

void PointerInput::Release(Vec2 windowPixels, int pointerId) {
  Enqueue({Kind::Release, pointerId, ToWorld(windowPixels), {}});
}

void PointerInput::Tap(Vec2 windowPixels, int pointerId) {
  Press(windowPixels, pointerId);
  Release(windowPixels, pointerId);
}

void PointerInput::Wheel(Vec2 windowPixels, Vec2 steps) {
  Enqueue({Kind::Wheel, PRIMARY_POINTER, ToWorld(windowPixels), steps});
}

std::vector<PointerInput::Queued> PointerInput::TakeQueued() { return std::exchange(Queue(), {}); }

const std::vector<Touch>& PointerInput::Touches() { return EventSystem::Get().Touches(); }

bool PointerInput::IsPointerOverInterface(int pointerId) {
  auto position = EventSystem::Get().PointerPosition(pointerId);
  return position && Raycaster::Topmost(*position) != nullptr;
}

bool PointerInput::IsOverInterface(Vec2 windowPixels) { return Raycaster::Topmost(ToWorld(windowPixels)) != nullptr; }

}  // namespace lorimend
