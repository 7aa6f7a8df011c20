/*
 * Takes a copy of the effect template from the pool, places it at the source's world position,
 * restarts it and gives it back after a delay. Each burst has a delay task of its own, so bursts
 * may overlap.
 */
#include "game/effects/particles/ChoiceClickFxSpawner.h"

#include "engine/core/Wait.h"
#include "engine/scene/Node.h"

namespace lorimend {

void ChoiceClickFxSpawner::SpawnAt(Node* source) {
  Node* effect = effectTemplate.Get();
  if (!effect || !source) return;
  Node* parent = spawnParent ? spawnParent.Get() : effect->Parent();
  if (!parent) return;
  // The local origin is the node's pivot, the same point PlaceAt lines up on the spawned copy.
  Vec2 world = Apply(source->LocalToWorld(), {0, 0});
  Node& spawned = _pool.Take(*effect, *parent);
  EffectPool::PlaceAt(spawned, *effect, world);
  EffectPool::Restart(spawned);
  std::ignore = Run(DespawnAfterDelay(spawned));
}

void ChoiceClickFxSpawner::SpawnAtReference() { SpawnAt(effectTemplate.Get()); }

void ChoiceClickFxSpawner::DebugSpawn() {
  if (debugSpawnTarget) {
    SpawnAt(debugSpawnTarget.Get());
  } else {
    SpawnAtReference();
  }
}

Task<> ChoiceClickFxSpawner::DespawnAfterDelay(Ref<Node> spawned) {
  co_await Seconds(despawnDelay);
  // One that was switched off or taken away meanwhile is someone else's to deal with.
  if (spawned && spawned->ActiveInHierarchy()) _pool.Return(*spawned);
}

}  // namespace lorimend
