/*
 * Shows the node's children one after another, each with its particles restarted and hidden again
 * by a task of its own. Sequences list themselves in ActiveSequences while enabled, and PlayActive
 * plays those listed. A replay first stops the running routine and the pending hides, then hides
 * the children and starts from the first.
 */
#include "game/effects/particles/LevelEndFxSequence.h"

#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "game/effects/particles/EffectPool.h"

#include <algorithm>

namespace lorimend {

void LevelEndFxSequence::PlayActive() {
  // From the last to the first, by index: a sequence played here may enable or disable others.
  for (size_t index = ActiveSequences.size(); index-- > 0;) {
    // The list may have shrunk during Play: if playing entry 2 of three leaves one entry, index 1
    // is skipped and index 0 still plays.
    if (index >= ActiveSequences.size()) continue;
    LevelEndFxSequence* sequence = ActiveSequences[index].Get();
    if (!sequence || sequence->IsDestroying() || sequence->GetNode().IsDestroying()) {
      ActiveSequences.erase(ActiveSequences.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    sequence->Play();
  }
}

void LevelEndFxSequence::Play() {
  // Read again at each play, so children added or removed since the last one are taken into
  // account.
  CacheChildren();
  StopPlayback();
  HideAll();
  _playRoutine = Run(PlaySequence());
}

void LevelEndFxSequence::OnCreate() {
  CacheChildren();
  HideAll();
}

void LevelEndFxSequence::OnEnable() {
  // A sequence is listed once at most, so PlayActive does not start it twice in a pass.
  bool listed = std::ranges::any_of(ActiveSequences,
                                    [this](const Ref<LevelEndFxSequence>& entry) { return entry.Get() == this; });
  if (!listed) ActiveSequences.emplace_back(*this);
}

void LevelEndFxSequence::OnDisable() {
  std::erase_if(ActiveSequences, [this](const Ref<LevelEndFxSequence>& entry) { return entry.Get() == this; });
  StopPlayback();
}

void LevelEndFxSequence::CacheChildren() {
  _effectChildren.clear();
  Node& node = GetNode();
  for (size_t index = 0; index < node.ChildCount(); ++index) _effectChildren.emplace_back(node.Child(index));
}

void LevelEndFxSequence::HideAll() {
  for (const Ref<Node>& child : _effectChildren) {
    if (!child) continue;
    StopParticles(*child);
    child->SetActive(false);
  }
}

void LevelEndFxSequence::StopPlayback() {
  _playRoutine.Stop();
  _playRoutine = {};
  // The pending hides go too: a restart hides everything itself.
  StopTasks();
}

Task<> LevelEndFxSequence::PlaySequence() {
  // A copy of the list: a restart refills it while this routine is being stopped.
  std::vector<Ref<Node>> children = _effectChildren;
  for (const Ref<Node>& child : children) {
    if (Node* effect = child.Get()) {
      effect->SetActive(true);
      PlayParticles(*effect);
      // Hiding runs beside this loop, so an active duration longer than the enable delay lets
      // neighbouring effects overlap.
      std::ignore = Run(HideAfterDelay(child));
    }
    // At 0.85 seconds, three children start at about 0, 0.85 and 1.7. The wait also follows the
    // last child, so the routine ends near 2.55.
    co_await Seconds(childEnableDelay);
  }
  _playRoutine = {};
}

Task<> LevelEndFxSequence::HideAfterDelay(Ref<Node> effect) {
  co_await Seconds(childActiveDuration);
  if (!effect) co_return;
  StopParticles(*effect);
  effect->SetActive(false);
}

void LevelEndFxSequence::PlayParticles(Node& effect) { EffectPool::Restart(effect); }

void LevelEndFxSequence::StopParticles(Node& effect) { EffectPool::StopAndClear(effect); }

}  // namespace lorimend
