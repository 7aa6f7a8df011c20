/*
 * Drives a button's press and release from pointer events. The rest scale and hit padding are
 * recorded at creation, and what follows is computed from them, so repeated presses don't add up.
 * A press squashes the node and widens the hit area; a release pops past the rest scale and
 * settles on it. Both share one sequence, which is killed before a new one starts, and a version
 * number tells a release's callbacks whether they are still current.
 */
#include "game/effects/polish/BtnClickEffect.h"

#include "engine/core/DependencyResolver.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/ui/input/HitPadding.h"
#include "engine/ui/widgets/Button.h"
#include "game/audio/AudioManager.h"
#include "game/panels/settings/ToggleButton.h"
#include "game/state/GameManager.h"

#include <algorithm>

namespace lorimend {

namespace {

constexpr float CLICK_VOLUME = 1;
// Keeps the growth finite for a press factor at or near zero.
constexpr float MIN_PRESS_FACTOR = 0.01f;

}  // namespace

void BtnClickEffect::OnCreate() {
  if (!button) button = GetNode().Get<Button>();
  _baseScale = GetNode().Scale();
  if (!hitGraphic && button) hitGraphic = button->TintTarget();
  if (!hitGraphic) hitGraphic = GetNode().Get<Graphic>();
  // Without a HitPadding on the graphic's node the base stays at the default insets, and one is
  // added at the first animated press.
  if (hitGraphic) {
    if (auto* padding = hitGraphic->GetNode().Get<HitPadding>()) _basePadding = padding->Padding();
  }
}

void BtnClickEffect::OnStart() {
  if (!gameManager) gameManager = DependencyResolver::Resolve<GameManager>();
}

void BtnClickEffect::OnEnable() {
  // Killed before the pose is restored, so that no running tween writes the scale again
  // afterwards.
  _seq.Kill();
  RestoreRest();
  _isPressed = false;
}

void BtnClickEffect::OnDisable() { CancelTransientScaleAnimation(true); }

void BtnClickEffect::OnDestroy() {
  _seq.Kill();
  RestorePadding();
}

void BtnClickEffect::OnPointerDown(const PointerEvent& /*event*/) {
  if (!button || !button->IsInteractable()) return;
  _isPressed = true;
  if (useAudioEffect) PlayClick();
  if (!useAnimEffect) return;
  // Must come before the hit area grows and the version moves on: killing a running release puts
  // the padding back, which would undo the growth if it happened later.
  _seq.Kill();
  EnlargeHitArea(PressScaleY);
  ++_version;
  Node& node = GetNode();
  _seq = Sequence::Create(*this).Unscaled().KillWhenInactive(node).Append(
      TweenScale(node, {PressScaleX * _baseScale.x, PressScaleY * _baseScale.y}, PressDuration).Ease(OutQuad));
}

void BtnClickEffect::OnPointerUp(const PointerEvent& /*event*/) {
  // A release counts only after an accepted press. One that arrives after a disable, or after a
  // press on a button that wasn't interactable, changes nothing.
  if (!_isPressed) return;
  _isPressed = false;
  if (!useAnimEffect) {
    RestoreRest();
    return;
  }
  _seq.Kill();
  // The callbacks below keep this number. A newer press or release raises _version, so a late
  // callback of this sequence leaves the newer one's scale and padding alone.
  int32_t version = ++_version;
  Node& node = GetNode();
  _seq = Sequence::Create(*this)
             .Unscaled()
             .KillWhenInactive(node)
             .Append(TweenScale(node, {PopScaleX * _baseScale.x, PopScaleY * _baseScale.y}, PopDuration).Ease(OutQuad))
             .Append(TweenScale(node, _baseScale, SettleDuration).Ease(OutBack{SettleOvershoot}))
             .OnComplete([this, version] {
               if (_version == version) RestoreRest();
             })
             .OnKill([this, version] {
               if (_version == version) RestorePadding();
             });
}

void BtnClickEffect::CancelTransientScaleAnimation(bool /*restoreInterruptedPressScale*/) {
  _seq.Kill();
  RestoreRest();
  _isPressed = false;
}

void BtnClickEffect::PlayClick() {
  // A toggle plays its own feedback.
  if (GetNode().Get<ToggleButton>()) return;
  if (!gameManager || !gameManager->audioManager) return;
  gameManager->audioManager->PlayButtonClick(CLICK_VOLUME, hapticCue);
}

void BtnClickEffect::EnlargeHitArea(float factor) {
  if (!hitGraphic) return;
  // The share of the size to add on each side so that the scaled rectangle is as large as at rest.
  // For 0.86 it is (1 / 0.86 - 1) / 2, about 0.081: a height of 100 grows to about 116.3, and
  // 116.3 * 0.86 is 100 again. The same share is used for the width.
  float grow = (1 / std::max(factor, MIN_PRESS_FACTOR) - 1) / 2;
  Vec2 size = hitGraphic->GetNode().Size();
  Vec2 by = size * grow;
  if (!_padding) _padding = hitGraphic->GetNode().GetOrAdd<HitPadding>();
  // The engine's insets grow the hit rectangle outwards where they are positive.
  _padding->SetPadding(
      {_basePadding.left + by.x, _basePadding.right + by.x, _basePadding.bottom + by.y, _basePadding.top + by.y});
}

void BtnClickEffect::RestorePadding() {
  if (_padding) _padding->SetPadding(_basePadding);
}

void BtnClickEffect::RestoreRest() {
  GetNode().SetScale(_baseScale);
  RestorePadding();
}

}  // namespace lorimend
