/*
 * Poses the node at once, then builds a sequence of three scale stages over a short fade. The
 * stages run back to back, 0.2 + 0.13 + 0.18 = 0.51 seconds in all, and each takes its start scale
 * from where the one before left it, so only the end scales are named.
 */
#include "engine/motion/PopIn.h"

#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace lorimend {
namespace {

constexpr Vec2 START_SCALE{0.8f, 0.55f};
constexpr float FADE_SECONDS = 0.16f;
constexpr Vec2 STRETCH_SCALE{0.94f, 1.12f};
constexpr float STRETCH_SECONDS = 0.2f;
constexpr Vec2 SQUASH_SCALE{1.08f, 0.94f};
constexpr float SQUASH_SECONDS = 0.13f;
constexpr float SETTLE_SECONDS = 0.18f;
constexpr float SETTLE_OVERSHOOT = 2.6f;

}  // namespace

Sequence PopIn(Object& owner, Node& target) {
  auto& group = target.GetOrAdd<CanvasGroup>();
  // Set now and not by a tween, so that a delayed sequence keeps the node clear and squashed while
  // it waits.
  group.SetAlpha(0);
  target.SetScale(START_SCALE);
  // Width and height move apart, each on its own ease, so that the shape changes as it grows.
  return Sequence::Create(owner)
      .Insert(0, TweenAlpha(group, 1, FADE_SECONDS).Ease(OutQuad))
      .Insert(0, TweenScaleY(target, STRETCH_SCALE.y, STRETCH_SECONDS).Ease(OutQuad))
      .Join(TweenScaleX(target, STRETCH_SCALE.x, STRETCH_SECONDS).Ease(OutQuad))
      .Insert(STRETCH_SECONDS, TweenScaleY(target, SQUASH_SCALE.y, SQUASH_SECONDS).Ease(InOutQuad))
      .Join(TweenScaleX(target, SQUASH_SCALE.x, SQUASH_SECONDS).Ease(InOutQuad))
      .Insert(STRETCH_SECONDS + SQUASH_SECONDS, TweenScale(target, 1, SETTLE_SECONDS).Ease(OutBack{SETTLE_OVERSHOOT}))
      .Unscaled();
}

}  // namespace lorimend
