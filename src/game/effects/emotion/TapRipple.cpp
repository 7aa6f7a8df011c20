/*
 * Scale and opacity are computed from the time since enabling, so a slow frame skips ahead instead
 * of lengthening the ripple.
 */
#include "game/effects/emotion/TapRipple.h"

#include "engine/core/Clock.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

void TapRipple::OnEnable() {
  _startedAt = FrameTime::UnscaledTime();
  GetNode().SetScale(START_SCALE);
}

void TapRipple::Update() {
  const auto elapsed = static_cast<float>(FrameTime::UnscaledTime() - _startedAt);
  const float t = std::clamp(elapsed / DURATION_SECONDS, 0.f, 1.f);
  // Cubic ease-out: at t = 0.5 this is 0.875, so scale is already 1.1375 while opacity is 0.75.
  const float eased = 1 - std::pow(1 - t, 3.f);
  GetNode().SetScale(START_SCALE + (END_SCALE - START_SCALE) * eased);
  if (group) group->SetAlpha(1 - t * t);
  if (t >= 1) GetNode().Destroy();
}

}  // namespace lorimend
