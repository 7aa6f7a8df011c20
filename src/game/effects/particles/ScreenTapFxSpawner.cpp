/*
 * Turns fresh touches into bursts taken from a pool. A touch in window pixels becomes a 0..1 share
 * of the screen, is pulled in from the edges and is mapped through the effects layer to a world
 * position. A pooled node is placed there and restarted, and a task then waits in real time before
 * handing it back.
 */
#include "game/effects/particles/ScreenTapFxSpawner.h"

#include "engine/core/Wait.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"

#include <algorithm>

namespace lorimend {

void ScreenTapFxSpawner::Update() {
  if (!spawnOnAnyPointerDown) return;
  // Every finger that came down this frame, the mouse among them, wherever it landed.
  for (const Touch& touch : PointerInput::Touches()) {
    if (touch.phase == TouchPhase::Began && !InYieldArea(touch.position)) SpawnAtScreenPosition(touch.position);
  }
}

// The area is searched for scene by scene until one has the path. The find is kept in yieldArea,
// so later taps skip the search while that node lives. A missing or hidden area claims no taps.
bool ScreenTapFxSpawner::InYieldArea(Vec2 screenPosition) {
  if (!yieldArea) {
    for (Scene* scene : SceneManager::Get().Scenes()) {
      if (Node* area = scene->Root().FindChildPath(EMOTION_TAP_AREA_PATH)) {
        yieldArea = area;
        break;
      }
    }
  }
  if (!yieldArea || !yieldArea->ActiveInHierarchy()) return false;
  return yieldArea->LocalRect().Contains(Apply(yieldArea->WorldToLocal(), screenPosition));
}

void ScreenTapFxSpawner::SpawnAtScreenPosition(Vec2 screenPosition) {
  if (!effectTemplate || !screenFxCamera) return;
  // At least one pixel each way, so that the division below never meets a zero size.
  Vec2 screen = glm::max(SceneManager::Get().ScreenSize(), Vec2(1, 1));
  SpawnAtViewportPosition(screenPosition / screen);
}

void ScreenTapFxSpawner::SpawnAtViewportPosition(Vec2 viewportPosition) {
  Node* effect = effectTemplate.Get();
  OffscreenLayer* layer = screenFxCamera.Get();
  if (!effect || !layer) return;
  Node* parent = spawnParent ? spawnParent.Get() : effect->Parent();
  if (!parent) return;
  // The cap of 0.49 keeps the lower bound under the upper one (0.49 to 0.51). With the default
  // 0.02, a tap at x = 0 makes its burst at 0.02.
  float margin = std::clamp(viewportPadding, 0.f, MAX_VIEWPORT_PADDING);
  Vec2 viewport = glm::clamp(viewportPosition, Vec2(margin), Vec2(1 - margin));
  Node& spawned = _pool.Take(*effect, *parent);
  EffectPool::PlaceAt(spawned, *effect, layer->ViewportToWorld(viewport));
  EffectPool::Restart(spawned);
  std::ignore = Run(DespawnAfterDelay(spawned));
}

void ScreenTapFxSpawner::DebugSpawnAtScreenCentre() { SpawnAtViewportPosition({0.5f, 0.5f}); }

// Holds a Ref across the wait, so a node destroyed meanwhile is noticed instead of being returned.
Task<> ScreenTapFxSpawner::DespawnAfterDelay(Ref<Node> spawned) {
  co_await RealSeconds(despawnDelay);
  // One that was switched off or taken away meanwhile is someone else's to deal with.
  if (spawned && spawned->ActiveInHierarchy()) _pool.Return(*spawned);
}

}  // namespace lorimend
