/*
 * Plays a short chain of scale tweens on the node a moment after it is enabled. Enabling starts a
 * real-time wait if the button is interactable, and the wait starts the wobble if the component is
 * still active. _hasPlayed is set when the wobble begins and cleared on disabling, so each
 * enabling can play it again. Ending or interrupting the effect leads back to the scale recorded
 * at creation.
 */
#include "game/effects/polish/BtnStartEffect.h"

#include "engine/core/Wait.h"
#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"

#include <random>

namespace lorimend {

namespace {

// The wobble's shape: each step's share of the whole and the scale it reaches before the variance.
constexpr float SQUASH_SHARE = 0.15f;
constexpr float STRETCH_SHARE = 0.18f;
constexpr float REBOUND_SHARE = 0.15f;
constexpr float SETTLE_SHARE = 0.2f;
constexpr Vec2 SQUASH{1.2f, 0.8f};
constexpr Vec2 STRETCH{0.85f, 1.15f};
constexpr Vec2 REBOUND{1.05f, 0.95f};
constexpr float STRETCH_VARIANCE = 0.5f;
constexpr float REBOUND_VARIANCE = 0.3f;
constexpr float SETTLE_AMPLITUDE = 1.1f;
constexpr float SETTLE_PERIOD = 0.35f;

float Uniform(float low, float high) {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_real_distribution<float>(low, high)(random);
}

}  // namespace

void BtnStartEffect::OnCreate() {
  if (!button) button = GetNode().Get<Button>();
  _originalScale = GetNode().Scale();
}

void BtnStartEffect::OnEnable() {
  if (!button || !button->IsInteractable()) return;
  if (_hasPlayed) {
    GetNode().SetScale(_originalScale);
    _hasPlayed = false;
  }
  std::ignore = Run(WobbleLater(*this));
}

void BtnStartEffect::OnDisable() {
  // Killed first, so that the tween can't move the scale after it has been reset.
  _effectSequence.Kill();
  GetNode().SetScale(_originalScale);
  _hasPlayed = false;
}

void BtnStartEffect::OnDestroy() { _effectSequence.Kill(); }

// Static with a Ref, so that a component destroyed during the wait is noticed on waking. The
// _hasPlayed test keeps a second pending wait, left by a quick disable and enable, from starting
// the wobble over.
Task<> BtnStartEffect::WobbleLater(Ref<BtnStartEffect> self) {
  co_await RealSeconds(START_DELAY);
  if (self && !self->_hasPlayed && self->IsActiveAndEnabled()) self->Wobble();
}

void BtnStartEffect::Wobble() {
  _effectSequence.Kill();
  _hasPlayed = true;
  // One random amount shifts x and y in opposite directions, so a wider step is also a flatter
  // one. With r = 0.03 the squash is 1.23 by 0.77, the stretch 0.835 by 1.165 and the rebound
  // 1.059 by 0.941.
  float r = Uniform(-SCALE_VARIANCE, SCALE_VARIANCE);
  // Stretches or shortens the steps together. The shares serve as seconds and add up to 0.68, so
  // the wobble lasts between about 0.61 and 0.75 seconds.
  float k = Uniform(1 - TIMING_VARIANCE, 1 + TIMING_VARIANCE);
  Node& node = GetNode();
  Vec2 squash{SQUASH.x + r, SQUASH.y - r};
  Vec2 stretch{STRETCH.x - STRETCH_VARIANCE * r, STRETCH.y + STRETCH_VARIANCE * r};
  Vec2 rebound{REBOUND.x + REBOUND_VARIANCE * r, REBOUND.y - REBOUND_VARIANCE * r};
  _effectSequence =
      Sequence::Create(*this)
          .Unscaled()
          .Append(TweenScale(node, squash, SQUASH_SHARE * k).Ease(OutSine))
          .Append(TweenScale(node, stretch, STRETCH_SHARE * k).Ease(InOutSine))
          .Append(TweenScale(node, rebound, REBOUND_SHARE * k).Ease(InOutSine))
          .Append(TweenScale(node, _originalScale, SETTLE_SHARE * k).Ease(OutElastic{SETTLE_AMPLITUDE, SETTLE_PERIOD}))
          .OnKill([this] { GetNode().SetScale(_originalScale); });
}

}  // namespace lorimend
