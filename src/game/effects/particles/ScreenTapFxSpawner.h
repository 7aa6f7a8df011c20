#pragma once
// A pooled burst wherever the screen is touched or clicked, over controls too, drawn on the effects layer. Each
// burst goes back to the pool after a while of real time. Over the story picture the emotion effects answer taps with
// their own ripple, so taps inside that area are left to them.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/effects/particles/EffectPool.h"

#include <string_view>

namespace lorimend {

class Node;
class OffscreenLayer;

class ScreenTapFxSpawner : public Component {
 public:
  static constexpr float MAX_VIEWPORT_PADDING = 0.49f;
  // Where the game screen's emotion effects take taps, from a scene's root.
  static constexpr std::string_view EMOTION_TAP_AREA_PATH = "GameCanvas/EmotionFX/emotionTapArea";

  Ref<Node> effectTemplate;
  // The layer the effects are drawn by; taps are placed in its space.
  Ref<OffscreenLayer> screenFxCamera;
  // Where bursts are made; the template's parent when empty.
  Ref<Node> spawnParent;
  bool spawnOnAnyPointerDown = true;
  // Kept free at the screen's edges, as a share of the screen.
  float viewportPadding = 0.02f;
  float despawnDelay = 1.5f;
  // Taps inside it make no burst while it is shown; looked up at EMOTION_TAP_AREA_PATH when empty.
  Ref<Node> yieldArea;

  // Window pixels, origin bottom left.
  void SpawnAtScreenPosition(Vec2 screenPosition);
  // 0..1 on each axis, origin bottom left.
  void SpawnAtViewportPosition(Vec2 viewportPosition);
  void DebugSpawnAtScreenCentre();

 protected:
  void Update() override;

 private:
  Task<> DespawnAfterDelay(Ref<Node> spawned);
  bool InYieldArea(Vec2 screenPosition);

  EffectPool _pool;
};

}  // namespace lorimend
