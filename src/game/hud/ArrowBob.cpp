/*
 * Loops a tween around a rest pose read once at creation. Both enabling and disabling kill the
 * loop and restore that pose, so an interrupted bob never becomes the new start. With the default
 * timings one round lasts 0.16 + 0.12 + 0.22 + 0.14 + 0.55 = 1.19 seconds.
 */
#include "game/hud/ArrowBob.h"

#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"

namespace lorimend {

void ArrowBob::OnCreate() {
  _basePos = GetNode().AnchoredPosition();
  _baseScale = GetNode().Scale();
}

void ArrowBob::Restore() {
  GetNode().SetAnchoredPosition(_basePos);
  GetNode().SetScale(_baseScale);
}

void ArrowBob::OnEnable() {
  _seq.Kill();
  Restore();
  Node& node = GetNode();
  // From a rest y of 100 and a distance of 16, downward aims at 84, otherwise at 116.
  float dippedY = _basePos.y + (downward ? -bobDistance : bobDistance);
  _seq = Sequence::Create(*this)
             .Unscaled()
             .Append(TweenY(node, dippedY, TickDuration).Ease(OutBack{TickPunch}))
             .Join(TweenScale(node, _baseScale * (1 + scalePunch), TickDuration).Ease(OutBack{TickPunch}))
             .Append(TweenScale(node, _baseScale, RelaxDuration).Ease(OutQuad))
             .AppendInterval(HoldDuration)
             .Append(TweenY(node, _basePos.y, ReturnDuration).Ease(OutQuad))
             .AppendInterval(bobDuration)
             .Loops(-1);
}

void ArrowBob::OnDisable() {
  _seq.Kill();
  Restore();
}

}  // namespace lorimend
