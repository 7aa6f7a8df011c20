/*
 * Recomputes the background's scale each frame from the unscaled time since enabling; enabling and
 * disabling both put back the scale read at creation.
 */
#include "game/boot/BootLoadingEffect.h"

#include "engine/core/Clock.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace lorimend {

void BootLoadingEffect::OnCreate() {
  if (background) _bgBaseScale = background->GetNode().Scale();
}

void BootLoadingEffect::OnEnable() {
  _startTime = FrameTime::UnscaledTime();
  ResetScale();
}

void BootLoadingEffect::OnDisable() { ResetScale(); }

void BootLoadingEffect::ResetScale() {
  if (background) background->GetNode().SetScale(_bgBaseScale);
}

void BootLoadingEffect::Update() {
  if (!background) return;
  double phase = 2 * std::numbers::pi * (FrameTime::UnscaledTime() - _startTime) / BREATH_PERIOD_SECONDS;
  // Starts at 0 and peaks at 1 half-way: 2 s in it is 0.5, which gives 1.05 times the base.
  auto breath = static_cast<float>(0.5 * (1 - std::cos(phase)));
  background->GetNode().SetScale(_bgBaseScale * (1 + BREATH_SCALE * breath));
}

}  // namespace lorimend
