#pragma once
// The tutorial hand over the choice buttons: it rests on the highest visible button and, when there are several,
// glides down to the lowest and back for as long as the choice waits. The episode player plays it after the player
// has been idle on a choice and stops it when the choice goes. It never takes a touch.

#include "engine/core/Object.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"

#include <vector>

namespace lorimend {

class CanvasGroup;
class Node;

class HandTutorialAnimationChoice : public Component {
 public:
  // The component's own node when unset.
  Ref<Node> hand;
  Ref<Node> choiceContainer;
  float moveDuration = 1.1f;

  void Play();
  void Stop();

  bool IsShown() const;
  bool IsMoving() const { return _tween.IsActive(); }

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  std::vector<Node*> VisibleChoiceButtons() const;
  void SetShown(bool shown);

  Ref<CanvasGroup> _cg;
  Tween _tween;
};

}  // namespace lorimend
