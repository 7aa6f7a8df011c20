/*
 * Combines the groups that cover a node. The Effective queries walk from the node up to the root
 * through ForEachGroup, while drawing reaches the same opacity from the other side, by pushing a
 * group's alpha in BeginDraw and popping it in EndDraw, which must stay paired.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace lorimend {
namespace {

// Visits the active groups from the node upwards, itself included.
template <typename Combine>
void ForEachGroup(const Node& node, Combine&& combine) {
  for (const Node* current = &node; current; current = current->Parent()) {
    for (size_t index = 0; index < current->ComponentCount(); ++index) {
      auto* group = dynamic_cast<const CanvasGroup*>(&current->ComponentAt(index));
      if (!group || !group->IsActiveAndEnabled()) continue;
      combine(*group);
      // Tested after combine, so the ignoring group's own values still count.
      if (group->IgnoreParentGroups()) return;
    }
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.f, 1.f);
  if (alpha == _alpha) return;
  _alpha = alpha;
  SceneManager::Get().MarkChanged();
}

// Whether the parents' opacity counts changes what the subtree draws, as the group's own opacity does.
void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
  if (ignore == _ignoreParentGroups) return;
  _ignoreParentGroups = ignore;
  SceneManager::Get().MarkChanged();
}

float CanvasGroup::EffectiveAlpha(const Node& node) {
  // Without groups the result is 1. Two nested groups at 0.5 give 0.25, or 0.5 when the inner one
  // ignores its parents.
  float alpha = 1;
  ForEachGroup(node, [&](const CanvasGroup& group) { alpha *= group._alpha; });
  return alpha;
}

bool CanvasGroup::EffectiveInteractable(const Node& node) {
  bool interactable = true;
  ForEachGroup(node, [&](const CanvasGroup& group) { interactable = interactable && group._interactable; });
  return interactable;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Node& node) {
  // One group that says no is enough to turn the result false.
  bool blocks = true;
  ForEachGroup(node, [&](const CanvasGroup& group) { blocks = blocks && group._blocksRaycasts; });
  return blocks;
}

void CanvasGroup::BeginDraw(DrawList& list) {
  if (_ignoreParentGroups)
    list.PushAbsoluteAlpha(_alpha);
  else
    list.PushAlpha(_alpha);
}

void CanvasGroup::EndDraw(DrawList& list) { list.PopAlpha(); }

}  // namespace lorimend
