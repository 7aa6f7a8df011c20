#pragma once
// A first-time hint over the story. A blocking hint holds a game pause request until the player presses the
// auto-play control; a non-blocking one fades out after a while. Two process-wide counters tell the story and the
// display controller whether any hint, or a blocking one, is on screen; every way out of a hint (hide, disable,
// destroy) takes it off the counters. The hint never takes input.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "game/state/GamePause.h"

namespace lorimend {

class CanvasGroup;

enum class DismissMode {
  AutoPlayButtonPress = 0,
  AfterDelay = 1,
};

class FtuePanel : public Component {
 public:
  static bool AnyVisible() { return _visibleCount > 0; }
  static bool BlockingVisible() { return _blockingCount > 0; }
  // For the earliest start-up stage: no hint is on screen yet.
  static void ResetCounters() { _visibleCount = _blockingCount = 0; }

  // Its own when unset at wake.
  Ref<CanvasGroup> fadeGroup;
  DismissMode dismissMode = DismissMode::AutoPlayButtonPress;
  float autoHideSeconds = 5;
  float fadeDuration = 0.3f;
  // True as the hint comes up, false on whichever way it goes; the chat makes room for it meanwhile.
  Signal<bool> ShownChanged;

  bool IsBlocking() const { return dismissMode == DismissMode::AutoPlayButtonPress; }
  bool PausesGame() const { return IsBlocking(); }
  bool IsShown() const { return _shown; }
  bool HoldsPause() const { return _holdingPause.Held(); }

  void Show();
  void Hide();
  // The auto-play control was pressed: a shown blocking hint gives way.
  void OnAutoPlayPressed();

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void MarkHidden();
  void KillTweens();
  void ResetLook();

  static inline int _visibleCount = 0;
  static inline int _blockingCount = 0;

  bool _shown = false;
  // Which counters this hint raised, so that it lowers exactly those.
  bool _countedBlocking = false;
  GamePause::Hold _holdingPause;
  Tween _fade;
  Sequence _autoHide;
};

}  // namespace lorimend
