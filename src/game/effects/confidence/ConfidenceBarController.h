#pragma once
// A confidence meter: a ticker that travels a track between three points for the values 0, 50 and 100, with a label
// beside each point lit when the ticker is nearest to it. A change moves the ticker after a short delay while an
// "updating" indicator rides it, the widget swells and settles, and the screen's edge glow lights green for a rise
// and red-orange for a fall. The bar keeps its own copy of the value in the preference store; a caller that owns the
// value elsewhere sets it without persisting. Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class ConfidenceScreenFeedback;
class Label;
class Node;

class ConfidenceBarController final : public Component {
 public:
  static constexpr float SHARED_FEEDBACK_THROTTLE_SECONDS = 0.08f;
  static constexpr std::string_view DEFAULT_STORAGE_KEY = "wexborne_confidence_value";
  static constexpr float MIN_VALUE = 0;
  static constexpr float MID_VALUE = 50;
  static constexpr float MAX_VALUE = 100;

  // Raised with the direction each time a bar claims the shared move feedback: where a sound of the move belongs.
  static inline Signal<bool> OnMoveFeedback;

  std::string storageKey{DEFAULT_STORAGE_KEY};
  // What a blank key or an empty store reads as.
  float defaultSavedValue = 0;
  Ref<Node> tickerToMove;
  Ref<Node> leftPoint;
  Ref<Node> middlePoint;
  Ref<Node> rightPoint;
  // Shown at the ticker while it moves.
  Ref<Node> sliderValueUpdating;
  float animationStartDelay = 1;
  float moveDuration = 0.3f;
  float widgetScaleMultiplier = 1.2f;
  float scaleUpDuration = 0.8f;
  float scaleDownDuration = 0.8f;
  Easing moveEase = OutCubic;
  Easing scaleUpEase = OutBack{};
  Easing scaleDownEase = InOutSine;
  // Settings for a sound of the move (see OnMoveFeedback); the bar itself does not read them.
  bool playMoveFeedback = true;
  float moveSfxVolume = 0.7f;
  Ref<Label> leftText;
  Ref<Label> middleText;
  Ref<Label> rightText;
  // The value shown and followed; written straight in, it animates on the next frame.
  float fillProgress = 50;
  Color activeTextColor{0, 0, 0, 1};
  Color inactiveTextColor{1, 1, 1, 1};

  // Clamps to 0..100, applies with animation and saves.
  void SetFillProgress(float value);
  // Always saves.
  void SetFillProgress(float value, bool animate);
  void SetFillProgress(float value, bool animate, bool persistValue);
  // A blank key is ignored.
  void SetStorageKey(std::string_view key, bool reloadSavedValue);
  void RefreshFromSavedValue();
  // The stored copy, clamped to 0..100; defaultSavedValue when there is none.
  float LoadSavedProgress() const;

  // The label nearest the ticker: middle over left on a tie, right only when strictly nearest.
  Label* GetClosestLabel() const;
  // The first of middle, left and right point that is set, else the ticker's own.
  Vec2 ResolveTickerBaseScale() const;
  ConfidenceScreenFeedback* ResolveScreenFeedback();
  // Claims the shared glow start for all bars; false within the throttle of the last claim.
  static bool TryClaimSharedMoveFeedback();

  float LastAppliedFill() const { return _lastAppliedFill; }
  bool IsMoving() const { return _moveTween.IsActive(); }
  bool IsFeedbackPending() const { return _screenFeedbackStartTween.IsActive(); }

 protected:
  void OnEnable() override;
  void OnStart() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SaveFillProgress(float value);
  void ApplyFillProgress(float value, bool animate);
  Vec2 TargetFor(float value) const;
  void SetUpdatingIndicatorVisible(bool visible);
  void SyncUpdatingIndicatorToTicker();
  void UpdateLabelColors();
  float GetDistanceToLabel(const Label* label) const;
  static void SetLabelColor(Label* label, const Color& color);
  void BeginMoveFeedbackWithTicker(bool isIncreasing);
  void PlayMoveFeedback(bool isIncreasing);
  void OnMoveComplete();
  void KillTweens();
  // Ends the glow when this bar lit it and nothing has ended it since.
  void EndOwnGlow();
  // Ends what a move cut short without its end leaves behind: the swell, the indicator and the glow it lit.
  void SettleInterruptedMove();
  void RestoreRestScales();

  static inline double _lastMoveFeedbackTime = -10;

  float _lastAppliedFill = -1;
  Vec2 _tickerBaseScale{1, 1};
  Vec2 _widgetBaseScale{1, 1};
  Tween _moveTween;
  Tween _scaleTween;
  Sequence _screenFeedbackStartTween;
  Ref<ConfidenceScreenFeedback> _screenFeedback;
  // Whether a caller set the value before the first frame: the saved copy must not replace it then.
  bool _valueSetByCaller = false;
  bool _glowLit = false;
  // A move was started and neither completed nor was killed.
  bool _moveRunning = false;
};

}  // namespace lorimend
