#pragma once
// The full-screen overlay shown while a chapter package downloads and opens. Its bar never stands still and never
// goes back while shown: it starts at a small minimum, creeps toward the download cap on its own until real progress
// arrives, follows that progress smoothly, and races to full and fades out once the new chapter's first video plays.
// While shown it holds one game pause request and blocks touches. Found through the DependencyResolver; it follows
// the chapter bundle manager's fetch progress by itself, and is the view the bundle manager drives.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/content/bundles/FetchingPanelHook.h"
#include "game/state/GamePause.h"

namespace lorimend {

class CanvasGroup;
class Image;
class Node;

class FetchingPanel : public Component, public FetchingPanelView {
 public:
  static constexpr float MINIMUM_FILL = 0.08f;
  static constexpr float DOWNLOAD_CAP = 0.85f;
  static constexpr float PROGRESS_SPEED = 0.9f;
  static constexpr float CREEP_SPEED = 0.07f;
  static constexpr float COMPLETE_SPEED = 2.5f;

  // What is activated and faded; the panel's own node when unset at wake.
  Ref<Node> panelRoot;
  Ref<Image> fillImage;
  Ref<Image> backgroundImage;
  // Found on the root at wake, added when missing.
  Ref<CanvasGroup> fadeGroup;

  void Show() override;
  void SetProgress(float progress) override;
  // The download is done and opening begins: the bar creeps on by itself again.
  void CreepToDownloadCap() override { _creepToDownloadCap = true; }
  void Hide() override;
  // The new chapter's first video plays: the bar races to full and the panel hides.
  void OnVideoPlaying(float chapter);

  bool IsShowing() const { return _showing; }
  bool HoldsPause() const { return _pause.Held(); }
  float TargetProgress() const { return _targetProgress; }
  float VisibleProgress() const { return _visibleProgress; }

 protected:
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr float FADE_IN_SECONDS = 0.18f;
  static constexpr float POP_SCALE = 1.06f;
  static constexpr float POP_SECONDS = 0.3f;
  static constexpr float ZOOM_SCALE = 1.06f;
  static constexpr float ZOOM_SECONDS = 9;
  static constexpr float HIDE_SCALE = 1.05f;
  static constexpr float HIDE_SCALE_SECONDS = 0.22f;
  static constexpr float HIDE_FADE_DELAY = 0.04f;
  static constexpr float HIDE_FADE_SECONDS = 0.18f;
  static constexpr float FULL = 0.999f;

  void ShowFill();
  void KillRootTweens();
  void FinishFade();

  Vec2 _bgBaseScale{1.2f, 1.2f};
  bool _showing = false;
  float _targetProgress = 0;
  float _visibleProgress = 0;
  bool _creepToDownloadCap = false;
  bool _hideWhenFull = false;
  GamePause::Hold _pause;
};

}  // namespace lorimend
