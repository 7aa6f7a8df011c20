#pragma once
// Group opacity over a subtree, and whether the subtree takes input: a group that blocks raycasts makes its graphics
// targets, one that is not interactable disables the controls below it. Nested groups multiply, unless a group
// ignores its parents.

#include "engine/render/Graphic.h"

namespace lorimend {

class CanvasGroup : public DrawScope {
 public:
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore);

  // The product of the groups above a node (itself included), as input and drawing see it.
  static float EffectiveAlpha(const Node& node);
  static bool EffectiveInteractable(const Node& node);
  static bool EffectiveBlocksRaycasts(const Node& node);

  void BeginDraw(DrawList& list) override;
  void EndDraw(DrawList& list) override;

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace lorimend
