#pragma once
// The full-screen loading overlay. It covers start-up until the first chapter really plays: its bar shows the
// start-up pipeline in its first 70 % and the first chapter's download, or a slow creep ahead of it, in the rest. It
// ends when the first video plays, when the game resumes on a panel instead of a video, when the no-internet panel
// shows once the pipeline is ready, or after a long stretch without download progress; the bar then fills, the
// overlay fades out and removes itself. It survives the change into the game scene, and only one ever lives.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"

#include <functional>

namespace lorimend {

class CanvasGroup;
class Image;
class Node;

class BootLoadingProgress final : public Component {
 public:
  static constexpr float BootShare = 0.7f;
  static constexpr float FillSpeed = 0.9f;
  static constexpr float CreepSpeed = 0.04f;
  static constexpr float CreepCap = 0.95f;
  static constexpr float StallTimeoutSeconds = 45;
  static constexpr int SORT_ORDER = 500;

  // Set by the authors: the bar, a filled image.
  Ref<Image> fillImage;

  // True while the chapter-end or end-of-story panel is up, where the game resumed without a video. Filled by the
  // panel side; without it no such panel counts as up.
  static inline std::function<bool()> endPanelShown;

  static BootLoadingProgress* Instance() { return _instance.Get(); }
  float Shown() const { return _shown; }
  // The story shows without a video for now (a scene of lines only, a segment waiting for its start tap): nothing is
  // left to load, so the overlay ends as it does for a video.
  void StoryShownWithoutVideo() { _videoStarted = true; }
  bool IsHiding() const { return _hiding; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnFetchProgress(float progress);
  float Target(double now);
  void BeginHiding();

  static inline Ref<BootLoadingProgress> _instance;

  CanvasGroup* _cg = nullptr;
  Node* _bg = nullptr;
  CanvasGroup* _loadingTextCg = nullptr;
  Vec2 _bgBaseScale{1, 1};
  float _shown = 0;
  float _fetch = 0;
  float _creep = 0;
  double _readyAt = -1;
  double _lastFetchTime = -1;
  bool _videoStarted = false;
  bool _hiding = false;
  bool _duplicate = false;
};

}  // namespace lorimend
