#pragma once
// A pooled burst played at a fixed place as each choice button pops in: the template's own position is that place.
// Each burst goes back to the pool after a while of game time.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/effects/particles/EffectPool.h"

namespace lorimend {

class Node;

class ChoiceClickFxSpawner : public Component {
 public:
  Ref<Node> effectTemplate;
  // Where bursts are made; the template's parent when empty.
  Ref<Node> spawnParent;
  float despawnDelay = 1.5f;
  Ref<Node> debugSpawnTarget;

  // A burst at the source's world position, turned and scaled as the template is.
  void SpawnAt(Node* source);
  void SpawnAtReference();
  // For developer tooling: at the debug target when set, else at the reference place.
  void DebugSpawn();

 private:
  Task<> DespawnAfterDelay(Ref<Node> spawned);

  EffectPool _pool;
};

}  // namespace lorimend
