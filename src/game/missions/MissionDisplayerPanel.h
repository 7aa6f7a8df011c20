#pragma once
// The mission bar under the video while a chapter plays: the mission's name, its progress with one marker per
// reward goal, and feedback when progress moves: the fill eases to the new value with an effect riding its tip, the
// track swells, the shared screen glow lights in the direction of the change, and markers pop as the fill passes
// them. The episode player refreshes it on every mission change.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "game/missions/MissionGoalMarkers.h"
#include "game/state/MissionState.h"

#include <string>
#include <vector>

namespace lorimend {

class Button;
class ConfidenceScreenFeedback;
class Image;
class Label;
class LocalizationManager;
class Node;

class MissionDisplayerPanel : public Component {
 public:
  struct Milestone {
    float goal = 0;
    Ref<Node> go;
    Vec2 baseScale{1, 1};
    bool popped = false;
    Sequence tween;
  };

  Ref<Label> missionNameText;
  Ref<Image> progressFill;
  Ref<Label> percentText;
  Ref<Node> milestonesRoot;
  Ref<Button> button;
  MissionGoalMarkers::MarkerTemplate milestoneTemplate;
  std::vector<Color> goalFillColors;
  // Swells while the fill moves; milestonesRoot stands in when unset.
  Ref<Node> track;
  Ref<Node> progressEffect;
  float fillDuration = 0.6f;
  Easing fillEase = OutCubic;
  float trackScaleUp = 1.08f;
  float trackScaleDuration = 0.18f;
  // The shared full-screen glow: the colour of a gain or of a loss while the fill moves.
  Ref<ConfidenceScreenFeedback> screenFeedback;
  Ref<Node> persistentFillGlow;
  Ref<Node> spikeyGlow;
  float debugProgressStep = 20;
  float milestonePopScale = 0.35f;
  float milestoneWiggleAngle = 18;
  float milestonePopDuration = 0.5f;

  MissionDisplayerPanel();

  // Shows the mission, or hides the bar for none or an inactive one.
  void Refresh(const MissionState* s);
  void Hide();
  // The authoring tool's moves of the active mission's progress.
  void DebugProgressUp();
  void DebugProgressDown();

  float ShownPercent() const { return _shownPct; }
  const std::vector<Milestone>& Milestones() const { return _milestones; }
  bool IsAnimating() const { return _fillTween.IsActive(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FollowLanguage();
  // The mission's name in the current language, "Mission" for a mission without one.
  void ShowName();
  void EnsureInit();
  Node* TrackRT() const;
  void BuildMilestonesIfNeeded(const MissionState& s);
  void UpdateProgress(const MissionState& s);
  void ApplyProgressVisuals(float pct);
  void AnimateProgressTo(float target, bool positive);
  void OnFillComplete();
  void StopProgressAnimation(bool snap);
  void PopMilestonesCrossed(float from, float to);
  void PopMilestone(Milestone& m);
  void KillMilestoneTweens();
  void PlaceEffectAtTip(float frac);
  void BeginDirectionalFeedback(bool positive);
  void EndDirectionalFeedback();
  void DebugMove(float delta);

  std::vector<Milestone> _milestones;
  std::string _builtGoalsKey;
  bool _init = false;
  Vec2 _trackBaseScale{1, 1};
  float _shownPct = -1;
  Tween _fillTween;
  Tween _trackTween;
  MissionState _state;
  Ref<LocalizationManager> _loc;
  ScopedConnection _languageConnection;
};

}  // namespace lorimend
