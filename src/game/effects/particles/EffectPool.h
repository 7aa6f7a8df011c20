#pragma once
// Copies of an effect template (a node holding particle systems, at any depth) taken from and returned to a pool,
// so that a burst at every tap makes nothing new once the pool is warm.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Pool.h"

#include <optional>
#include <vector>

namespace lorimend {

class Node;

class EffectPool {
 public:
  EffectPool() = default;
  // The pool's builder records into this object.
  EffectPool(const EffectPool&) = delete;
  EffectPool& operator=(const EffectPool&) = delete;

  // An active copy of the template under the parent; a fresh pool when either differs from the last take. The
  // earlier pool's idle copies go then, and its copies still playing go when they are returned.
  Node& Take(Node& effectTemplate, Node& parent);
  // Back to the pool, deactivated; ignored for a node this pool did not make.
  void Return(Node& instance);
  size_t FreeCount() const { return _pool ? _pool->FreeCount() : 0; }
  size_t MadeCount() const { return _pool ? _pool->MadeCount() : 0; }

  // Every particle system below, inactive ones included, stopped and cleared, then played from the start.
  static void Restart(Node& effect);
  static void StopAndClear(Node& effect);
  // Puts the instance's pivot at a world point, turned as the template is and scaled from it.
  static void PlaceAt(Node& instance, const Node& effectTemplate, Vec2 worldPoint, float scaleMultiplier = 1);
  // The template's copy: its rectangle, activity and particle systems, with its children's.
  static Node& Copy(const Node& effectTemplate, Node& parent);

 private:
  void Retire();

  Ref<Node> _template;
  Ref<Node> _parent;
  std::optional<NodePool> _pool;
  // The current pool's copies, and the earlier pools' copies that were still out when their pool went.
  std::vector<Ref<Node>> _made;
  std::vector<Ref<Node>> _retired;
};

}  // namespace lorimend
