/*
 * Each frame computes the opacity afresh from the time since enabling: the opacity captured at
 * creation, times a linear ramp, times a cosine swing.
 */
#include "game/effects/emotion/StatPanelGlow.h"

#include "engine/core/Clock.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lorimend {

void StatPanelGlow::OnCreate() {
  if (!group) group = GetNode().Get<CanvasGroup>();
  // Must be read before OnEnable zeroes the group, or every later product would be 0.
  if (group) _restAlpha = group->Alpha();
}

void StatPanelGlow::OnEnable() {
  _startedAt = FrameTime::UnscaledTime();
  if (group) group->SetAlpha(0);
}

void StatPanelGlow::Update() {
  if (!group) return;
  const auto elapsed = static_cast<float>(FrameTime::UnscaledTime() - _startedAt);
  const float fadeIn = std::clamp(elapsed / FADE_IN_SECONDS, 0.f, 1.f);
  // Starts at its peak, 1; at 0.55 s it is 0, giving LOW_ALPHA.
  const float breath = 0.5f + 0.5f * std::cos(2 * std::numbers::pi_v<float> * elapsed / BREATH_SECONDS);
  group->SetAlpha(_restAlpha * fadeIn * (LOW_ALPHA + (HIGH_ALPHA - LOW_ALPHA) * breath));
}

void StatPanelGlow::OnDisable() {
  if (group) group->SetAlpha(_restAlpha);
}

}  // namespace lorimend
