/*
 * Times a press frame by frame: OnPointerDown arms the timer, Update adds unscaled time until
 * holdDuration is reached, and lifting or leaving disarms it through ResetHold.
 */
#include "devtools/overlay/DebugPanelHoldOpener.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace lorimend {

void DebugPanelHoldOpener::OnPointerDown(const PointerEvent&) {
  _holdTimer = 0;
  _isHolding = true;
}

void DebugPanelHoldOpener::OnPointerUp(const PointerEvent&) { ResetHold(); }

void DebugPanelHoldOpener::OnPointerLeave(const PointerEvent&) { ResetHold(); }

void DebugPanelHoldOpener::ResetHold() {
  _isHolding = false;
  _holdTimer = 0;
}

void DebugPanelHoldOpener::Update() {
  if (!_isHolding) return;
  _holdTimer += FrameTime::UnscaledDelta();
  if (_holdTimer < holdDuration) return;
  ActivateTargets();
  // Disarming stops Update until the next OnPointerDown, so a finger left down for 40 seconds at
  // the default 15 fires once.
  ResetHold();
}

void DebugPanelHoldOpener::ActivateTargets() {
  for (const Ref<Node>& target : targetObjects) {
    if (!target) continue;
    target->SetActive(true);
    Log::Info("[DebugPanelHoldOpener] Activated '{}' after {}s hold.", target->Name(), ShortestText(holdDuration));
  }
}

}  // namespace lorimend
