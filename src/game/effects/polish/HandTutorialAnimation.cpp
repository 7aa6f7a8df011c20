/*
 * Runs one endless tween on the hand's vertical position, started on enabling and killed on
 * disabling or destruction.
 */
#include "game/effects/polish/HandTutorialAnimation.h"

#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"

namespace lorimend {

void HandTutorialAnimation::OnEnable() {
  if (!handRect) handRect = GetNode();
  PlayAnimation();
}

void HandTutorialAnimation::OnDisable() {
  _animTween.Kill();
  // Only the height is reset; x stays wherever the hand was put.
  if (handRect) handRect->SetAnchoredPosition({handRect->AnchoredPosition().x, startY});
}

void HandTutorialAnimation::OnDestroy() { _animTween.Kill(); }

void HandTutorialAnimation::PlayAnimation() {
  _animTween.Kill();
  if (!handRect) return;
  Node& hand = *handRect;
  hand.SetAnchoredPosition({hand.AnchoredPosition().x, startY});
  // Yoyo plays every second loop backwards: with the defaults, 250 to 300 in 0.6 seconds and back
  // in another 0.6.
  _animTween = TweenY(hand, endY, duration).Ease(ease).Loops(-1, LoopType::Yoyo).Unscaled().Owner(*this);
}

}  // namespace lorimend
