/*
 * Hands out copies of one effect template under one parent, and starts a new pool when either
 * changes. The builder records what it makes in _made; when a pool is replaced, Retire destroys
 * its idle copies and moves the active ones to _retired. Return looks there first to tell a copy
 * it must destroy from one that goes back to the pool.
 */
#include "game/effects/particles/EffectPool.h"

#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace lorimend {

Node& EffectPool::Take(Node& effectTemplate, Node& parent) {
  if (!_pool || _template.Get() != &effectTemplate || _parent.Get() != &parent) {
    // Sorts the old pool's copies before _made begins to collect the new one's, since the two
    // could not be told apart afterwards.
    Retire();
    _template = effectTemplate;
    _parent = parent;
    Ref<Node> source = effectTemplate;
    // The template may go before the pool does; a copy asked for after that is an empty node, drawing nothing.
    _pool.emplace(parent, [source, this](Node& under) -> Node& {
      Node& made = source ? Copy(*source, under) : under.AddChild("effect", false);
      _made.emplace_back(made);
      return made;
    });
  }
  return _pool->Take();
}

void EffectPool::Retire() {
  std::erase_if(_retired, [](const Ref<Node>& node) { return !node || node->IsDestroying(); });
  for (Ref<Node>& made : _made) {
    Node* node = made.Get();
    if (!node || node->IsDestroying()) continue;
    // Idle copies of the old template or under the old parent would never be taken again.
    if (node->ActiveSelf()) {
      _retired.push_back(std::move(made));
    } else {
      node->Destroy();
    }
  }
  _made.clear();
}

void EffectPool::Return(Node& instance) {
  auto retired = std::ranges::find_if(_retired, [&instance](const Ref<Node>& node) { return node.Get() == &instance; });
  // A retired copy came from a pool that is gone, so it is destroyed and not offered to the
  // current one.
  if (retired != _retired.end()) {
    _retired.erase(retired);
    StopAndClear(instance);
    instance.Destroy();
    return;
  }
  if (_pool) _pool->Return(instance);
}

void EffectPool::Restart(Node& effect) {
  // The first loop clears all the systems before the second plays any, so no system starts while
  // another still shows its last run.
  for (ParticleSystem* system : effect.FindAllInChildren<ParticleSystem>(true)) {
    system->Stop(ParticleStop::EmittingAndClear, false);
  }
  for (ParticleSystem* system : effect.FindAllInChildren<ParticleSystem>(true)) system->Play(false);
}

void EffectPool::StopAndClear(Node& effect) {
  for (ParticleSystem* system : effect.FindAllInChildren<ParticleSystem>(true)) {
    system->Stop(ParticleStop::EmittingAndClear, false);
  }
}

Node& EffectPool::Copy(const Node& effectTemplate, Node& parent) {
  Node& copy = parent.AddChild(effectTemplate.Name(), false);
  copy.SetAnchors(effectTemplate.AnchorMin(), effectTemplate.AnchorMax());
  copy.SetPivot(effectTemplate.Pivot());
  copy.SetSizeDelta(effectTemplate.SizeDelta());
  copy.SetAnchoredPosition(effectTemplate.AnchoredPosition());
  copy.SetScale(effectTemplate.Scale());
  copy.SetRotation(effectTemplate.Rotation());
  for (size_t index = 0; index < effectTemplate.ComponentCount(); ++index) {
    // Only particle systems are carried over; other components on the template are left out of the
    // copy.
    auto* system = dynamic_cast<const ParticleSystem*>(&effectTemplate.ComponentAt(index));
    if (system && !system->IsDestroying()) system->CopyTo(copy);
  }
  for (size_t index = 0; index < effectTemplate.ChildCount(); ++index) {
    const Node& child = effectTemplate.Child(index);
    // Children take over their own active state here, while that of the topmost copy is left to
    // the caller.
    Copy(child, copy).SetActive(child.ActiveSelf());
  }
  return copy;
}

void EffectPool::PlaceAt(Node& instance, const Node& effectTemplate, Vec2 worldPoint, float scaleMultiplier) {
  instance.SetRotation(effectTemplate.Rotation());
  // Set from the template and not from the instance, so a reused copy does not gather the
  // multiplier again at each placing.
  instance.SetScale(effectTemplate.Scale() * scaleMultiplier);
  const Node* parent = instance.Parent();
  if (!parent) return;
  Affine toParent = parent->WorldToLocal();
  Vec2 target = Apply(toParent, worldPoint);
  // With the pivot at (10, 5) and the target at (40, 25) in parent space, the anchored position
  // moves by (30, 20).
  Vec2 current = Apply(toParent, Apply(instance.LocalToWorld(), {0, 0}));
  // The anchored position moves the pivot by as much as the parent-space point moves.
  instance.SetAnchoredPosition(instance.AnchoredPosition() + (target - current));
}

}  // namespace lorimend
