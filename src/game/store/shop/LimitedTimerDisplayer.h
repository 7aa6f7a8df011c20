#pragma once
// The limited offer's badge on the gameplay screen: it slides in for a while during each chapter with the offer's
// countdown and opens the offer when tapped. On the first launch it stays switched off for the whole process.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace lorimend {

class Button;
class CanvasGroup;
class ConfigContainer;
class Label;
class Node;
class UserDataManager;

class LimitedTimerDisplayer : public Component {
 public:
  static constexpr int MIN_LAUNCH_TO_SHOW = 2;
  static constexpr int FALLBACK_OFFER_HOURS = 72;
  static constexpr float FALLBACK_APPEAR_DELAY = 45;
  static constexpr float FALLBACK_STAY_DURATION = 15;
  static constexpr float TICK_SECONDS = 0.5f;
  // The fade runs this share of the slide.
  static constexpr float FADE_SHARE = 0.7f;
  static constexpr float SLIDE_IN_OVERSHOOT = 1.4f;
  static constexpr float SLIDE_OUT_OVERSHOOT = 1.2f;

  Ref<Button> button;
  Ref<Label> timerText;
  Ref<CanvasGroup> canvasGroup;
  float slideDuration = 0.7f;
  float hiddenX = -200;
  float visibleX = 0;

  // "1d 1h" from a day up, "1h 01m" from an hour up, else "1m 01s".
  static std::string FormatCompact(int64_t seconds);

  int OfferHours() const;
  float AppearDelay() const;
  float StayDuration() const;
  void RollDeadline();
  void RefreshTimer();
  void SlideIn();
  void SlideOut();
  // Only while visible: opens the offer unless it is open already.
  void OnTapped();

  bool IsBadgeVisible() const { return _isVisible; }
  bool IsReady() const { return _ready; }
  bool IsBlocked() const { return _blocked; }
  int64_t DeadlineUnix() const { return _deadlineUnix; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void Update() override;

 private:
  Task<> StartUp();
  Task<> Flow();
  void StartFlow();
  void StopFlow();
  void HideAtOnce();

  Ref<Node> _rt;
  Ref<UserDataManager> _udm;
  const ConfigContainer* _cfg = nullptr;
  int64_t _deadlineUnix = 0;
  double _nextTick = 0;
  bool _ready = false;
  bool _blocked = false;
  bool _isVisible = false;
  bool _disabledAsDuplicate = false;
  TaskHandle _flowRoutine;
  Sequence _slideTween;
  ScopedConnection _started;
  ScopedConnection _ended;
};

}  // namespace lorimend
