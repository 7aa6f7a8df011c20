/*
 * Runs one endless idle sequence on the node and lets a hover tween take over its scale for a
 * while. The resting scale, rotation and position are read once at creation, and each start or
 * stop puts them back so that offsets do not add up. A pointer entering pauses the idle sequence,
 * which plays on after the leave tween has brought the scale back.
 */
#include "game/panels/FetchingIconAnimator.h"

#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"

namespace lorimend {

void FetchingIconAnimator::OnCreate() {
  const Node& node = GetNode();
  _baseScale = node.Scale();
  _baseRotation = node.Rotation();
  _basePosition = node.AnchoredPosition();
}

void FetchingIconAnimator::OnEnable() { StartIdle(); }

void FetchingIconAnimator::OnDisable() {
  KillTweensOf(*this);
  KillTweensOf(GetNode());
  Restore();
  _hovering = false;
}

void FetchingIconAnimator::StartIdle() {
  Node& node = GetNode();
  // Tweens go first, since one still running would overwrite the restored values.
  KillTweensOf(node);
  Restore();
  const float wobble = ENABLE_WOBBLE ? WOBBLE_DEGREES : 0.f;
  const float bob = ENABLE_BOB ? BOB_AMOUNT : 0.f;
  _idle = Sequence::Create(*this).Unscaled().Loops(-1);
  // One loop lasts 0.7 + 0.7 + 0.35 = 1.75 s: the rotation goes to +5, then -5, then 0 degrees
  // from rest.
  _idle.Append(TweenScale(node, _baseScale * BOUNCE_SCALE, BOUNCE_DURATION).Ease(InOutSine))
      .Join(TweenRotation(node, _baseRotation + wobble, BOUNCE_DURATION).Ease(InOutSine))
      .Join(TweenY(node, _basePosition.y + bob, BOUNCE_DURATION).Ease(InOutSine))
      .Append(TweenScale(node, _baseScale, BOUNCE_DURATION).Ease(InOutSine))
      .Join(TweenRotation(node, _baseRotation - wobble, BOUNCE_DURATION).Ease(InOutSine))
      .Join(TweenY(node, _basePosition.y, BOUNCE_DURATION).Ease(InOutSine))
      .Append(TweenRotation(node, _baseRotation, SETTLE_DURATION).Ease(OutSine));
}

void FetchingIconAnimator::Restore() {
  Node& node = GetNode();
  node.SetScale(_baseScale);
  node.SetRotation(_baseRotation);
  node.SetAnchoredPosition(_basePosition);
}

void FetchingIconAnimator::OnPointerEnter(const PointerEvent&) {
  if (!ENABLE_HOVER || !IsActiveAndEnabled()) return;
  _hovering = true;
  // Both tweens drive the scale, so the idle one has to stand still during the hover.
  _idle.Pause();
  _hover.Kill();
  _hover = TweenScale(GetNode(), _baseScale * HOVER_SCALE, HOVER_DURATION).Ease(OutBack{}).Unscaled().Owner(*this);
}

void FetchingIconAnimator::OnPointerLeave(const PointerEvent&) {
  if (!ENABLE_HOVER || !IsActiveAndEnabled()) return;
  _hovering = false;
  _hover.Kill();
  _hover = TweenScale(GetNode(), _baseScale, HOVER_DURATION).Ease(OutQuad).Unscaled().Owner(*this).OnComplete([this] {
    if (_hovering) return;
    if (_idle.IsActive()) {
      _idle.Play();
    } else {
      StartIdle();
    }
  });
}

}  // namespace lorimend
