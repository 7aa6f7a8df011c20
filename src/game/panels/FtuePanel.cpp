/*
 * Keeps each hint's share of the static counters in step with its _shown flag. Show raises them
 * and fades in; Hide, disabling and destruction all go through MarkHidden, which does its work
 * once per showing, so these paths may follow one another. A hint counts as gone when its fade-out
 * starts, not when it ends.
 */
#include "game/panels/FtuePanel.h"

#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "game/hud/AutoPlayController.h"

#include <algorithm>

namespace lorimend {

void FtuePanel::OnCreate() {
  if (!fadeGroup) fadeGroup = &GetNode().GetOrAdd<CanvasGroup>();
  ResetLook();
  AutoPlayController::TogglePressed.Connect(*this, [this] { OnAutoPlayPressed(); });
}

void FtuePanel::OnDisable() {
  KillTweens();
  MarkHidden();
  _holdingPause.Release();
}

void FtuePanel::OnDestroy() {
  KillTweens();
  MarkHidden();
  _holdingPause.Release();
}

void FtuePanel::Show() {
  if (_shown || !GetNode().ActiveInHierarchy()) return;
  _shown = true;
  ++_visibleCount;
  // Remembered because dismissMode is public and may change while the hint is up.
  _countedBlocking = IsBlocking();
  if (_countedBlocking) {
    ++_blockingCount;
    _holdingPause.Take();
  }
  GetNode().SetAsLastSibling();
  KillTweens();
  // The fade-in starts from alpha 0 even when it cuts an earlier fade-out short.
  ResetLook();
  _fade = TweenAlpha(*fadeGroup, 1, fadeDuration).Ease(OutSine).Unscaled().KillWhenInactive(GetNode());
  if (dismissMode == DismissMode::AfterDelay) {
    // The wait includes the fade-in: by default the fade-out starts 5 s after Show and ends at 5.3
    // s.
    _autoHide = Sequence::Create(*this)
                    .Unscaled()
                    .KillWhenInactive(GetNode())
                    .AppendInterval(autoHideSeconds)
                    .AppendCallback([this] { Hide(); });
  }
  ShownChanged.Emit(true);
}

void FtuePanel::Hide() {
  if (!_shown) return;
  MarkHidden();
  KillTweens();
  _fade =
      TweenAlpha(*fadeGroup, 0, fadeDuration).Ease(InSine).Unscaled().KillWhenInactive(GetNode()).OnComplete([this] {
        ResetLook();
      });
  _holdingPause.Release();
}

void FtuePanel::OnAutoPlayPressed() {
  if (_shown && IsBlocking()) Hide();
}

void FtuePanel::MarkHidden() {
  if (!_shown) return;
  _shown = false;
  _visibleCount = std::max(0, _visibleCount - 1);
  if (_countedBlocking) _blockingCount = std::max(0, _blockingCount - 1);
  _countedBlocking = false;
  ShownChanged.Emit(false);
}

void FtuePanel::KillTweens() {
  _fade.Kill();
  _autoHide.Kill();
}

void FtuePanel::ResetLook() {
  if (!fadeGroup) return;
  fadeGroup->SetAlpha(0);
  fadeGroup->SetInteractable(false);
  fadeGroup->SetBlocksRaycasts(false);
}

}  // namespace lorimend
