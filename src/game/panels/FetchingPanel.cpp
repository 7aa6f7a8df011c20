/*
 * Drives the overlay through two values: reports and the creep move a target, and Update moves the
 * visible fill toward it by a limited step each frame. Show resets both, takes the pause and
 * starts the entry tweens. A video that plays while the overlay is shown sets the target to full
 * and asks for a hide, which Update performs once the fill gets there. Hide frees the pause at
 * once, while FinishFade switches the root off after the fade. Tweens and bar run on unscaled
 * time, so the pause does not stop them.
 */
#include "game/panels/FetchingPanel.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/playback/ZB_EpisodePlayer.h"

#include <algorithm>

namespace lorimend {

void FetchingPanel::OnCreate() {
  DependencyResolver::Register(*this);
  if (!panelRoot) panelRoot = &GetNode();
  if (!fadeGroup) fadeGroup = &panelRoot->GetOrAdd<CanvasGroup>();
  if (backgroundImage) _bgBaseScale = backgroundImage->GetNode().Scale();
  ChapterBundleManager::OnFetchProgress().Connect(*this, [this](float progress) { SetProgress(progress); });
  ZB_EpisodePlayer::OnVideoPlaying.Connect(*this, [this](float chapter) { OnVideoPlaying(chapter); });
}

void FetchingPanel::OnDestroy() {
  // Destroyed while shown: the game must not stay paused behind an overlay that is gone.
  _showing = false;
  _pause.Release();
}

void FetchingPanel::Show() {
  if (!panelRoot) return;
  Node& root = *panelRoot;
  const bool wasActive = root.ActiveSelf() && root.ActiveInHierarchy();
  root.SetActive(true);
  root.SetAsLastSibling();
  fadeGroup->SetBlocksRaycasts(true);
  // A repeated call only brings the overlay to the front, keeping bar and pause; if the root was
  // switched off meanwhile, the entry starts over.
  if (_showing && wasActive) return;

  _showing = true;
  _pause.Take();
  _creepToDownloadCap = true;
  _hideWhenFull = false;
  _targetProgress = _visibleProgress = MINIMUM_FILL;
  ShowFill();

  // A hide may still be fading; left running, its FinishFade would switch the root off under the
  // new showing.
  KillRootTweens();
  fadeGroup->SetAlpha(0);
  TweenAlpha(*fadeGroup, 1, FADE_IN_SECONDS).Ease(OutQuad).Unscaled().Owner(*this);
  root.SetScale(POP_SCALE);
  TweenScale(root, 1, POP_SECONDS).Ease(OutExpo).Unscaled().Owner(*this);

  if (backgroundImage) {
    Node& background = backgroundImage->GetNode();
    KillTweensOf(background);
    background.SetScale(_bgBaseScale);
    TweenScale(background, _bgBaseScale * ZOOM_SCALE, ZOOM_SECONDS)
        .Ease(InOutSine)
        .Loops(-1, LoopType::Yoyo)
        .Unscaled()
        .Owner(*this);
  }
}

void FetchingPanel::SetProgress(float progress) {
  if (!fillImage) return;
  KillTweensOf(*fillImage);
  progress = std::clamp(progress, 0.f, 1.f);
  if (progress >= 1) _creepToDownloadCap = false;
  if (progress <= 0) {
    // A reset never lowers what the bar already shows.
    _targetProgress = _showing ? MINIMUM_FILL : 0.f;
    _visibleProgress = std::max(_visibleProgress, _targetProgress);
    ShowFill();
    return;
  }
  // With the target at 0.4, a report of 0.3 is dropped, so slow real progress does not pull back
  // what the creep has gained.
  if (_showing && progress < _targetProgress) return;
  _targetProgress = progress;
}

void FetchingPanel::Update() {
  if (!_showing || !fillImage) return;
  const float delta = FrameTime::UnscaledDelta();
  if (_creepToDownloadCap && _targetProgress < DOWNLOAD_CAP) {
    // From 0.08 to 0.85 at 0.07 a second, the creep alone takes 11 s.
    _targetProgress = std::min(_targetProgress + CREEP_SPEED * delta, DOWNLOAD_CAP);
  }
  const float speed = _targetProgress >= 1 ? COMPLETE_SPEED : PROGRESS_SPEED;
  const float step = speed * delta;
  // Clamping the target to one step around the fill reaches it without overshoot: with target 0.5,
  // fill 0.08 and a 0.1 s frame, the step is 0.09 and the fill becomes 0.17.
  _visibleProgress = std::clamp(_targetProgress, _visibleProgress - step, _visibleProgress + step);
  ShowFill();
  if (_hideWhenFull && _visibleProgress >= FULL) Hide();
}

void FetchingPanel::OnVideoPlaying(float) {
  if (!_showing) return;
  _hideWhenFull = true;
  SetProgress(1);
}

void FetchingPanel::Hide() {
  if (!panelRoot || !_showing) return;
  _showing = false;
  _hideWhenFull = false;
  // Released whatever became of the root: a root switched off from outside must not keep the game paused.
  _pause.Release();
  Node& root = *panelRoot;
  if (!root.ActiveSelf() || !root.ActiveInHierarchy()) return;

  KillRootTweens();
  fadeGroup->SetBlocksRaycasts(false);
  TweenScale(root, HIDE_SCALE, HIDE_SCALE_SECONDS).Ease(InQuad).Unscaled().Owner(*this);
  // The fade ends at 0.04 + 0.18 = 0.22 s, together with the scale tween.
  TweenAlpha(*fadeGroup, 0, HIDE_FADE_SECONDS)
      .Delay(HIDE_FADE_DELAY)
      .Ease(InQuad)
      .Unscaled()
      .Owner(*this)
      .OnComplete([this] { FinishFade(); });
}

void FetchingPanel::FinishFade() {
  KillRootTweens();
  if (backgroundImage) {
    KillTweensOf(backgroundImage->GetNode());
    backgroundImage->GetNode().SetScale(_bgBaseScale);
  }
  panelRoot->SetScale(1);
  fadeGroup->SetAlpha(1);
  panelRoot->SetActive(false);
}

void FetchingPanel::KillRootTweens() {
  KillTweensOf(*fadeGroup);
  KillTweensOf(*panelRoot);
}

void FetchingPanel::ShowFill() {
  if (fillImage) fillImage->SetFillAmount(_visibleProgress);
}

}  // namespace lorimend
