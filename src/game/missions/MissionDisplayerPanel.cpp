/*
 * Drives a mission's progress bar from snapshots of its state. Refresh copies the state, rebuilds
 * the goal markers if the goals changed, and then snaps, quietly updates or animates the bar by
 * comparing the new percent with _shownPct, which is negative after Hide. While the fill tween
 * runs, each step redraws the bar, moves the glow to its tip and pops the markers it passes. Hide
 * clears what was shown, so the next mission starts afresh.
 */
#include "game/missions/MissionDisplayerPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/motion/TweenManager.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/Layout.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "game/locale/LocalizationManager.h"
#include "game/missions/MissionFillColors.h"
#include "game/missions/MissionLoc.h"
#include "game/missions/MissionPanelBar.h"
#include "game/playback/ZB_EpisodePlayer.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

constexpr float PERCENT = 100;
// A change this small updates the text and the fill without feedback.
constexpr float STILL_CHANGE = 0.01f;
constexpr int POP_SCALE_VIBRATO = 6;
constexpr float POP_SCALE_ELASTICITY = 0.6f;
constexpr int POP_WIGGLE_VIBRATO = 8;
constexpr float POP_WIGGLE_ELASTICITY = 0.8f;
// The order in which the fill's world corners are indexed, clockwise from the bottom left.
constexpr int BOTTOM_LEFT = 0;
constexpr int TOP_LEFT = 1;
constexpr int TOP_RIGHT = 2;
constexpr int BOTTOM_RIGHT = 3;

// Goals written as the markers were built for: at most one decimal, so 33.33 and 33.34 are one list.
std::string GoalsKey(const MissionState& s) {
  std::string key;
  // The comma keeps goals 1 and 23 apart from 12 and 3, which would otherwise both read 123.
  for (const MissionRewardTier& tier : s.rewardTiers) key += OptionalDecimalsText(tier.goalPercent, 1) + ",";
  return key;
}

void SetActiveIfDifferent(Node* node, bool active) {
  if (node && node->ActiveSelf() != active) node->SetActive(active);
}

// Moves the node's pivot onto a point in world space; its own depth stays as it is, as the bar is flat.
void MoveTo(Node& node, Vec2 world) {
  Node* parent = node.Parent();
  if (!parent) return;
  const Affine toParent = parent->WorldToLocal();
  // Pivot and target are compared in the parent's space, and only their difference is added, so
  // the anchors need not be known. With the pivot at x 40, the target at 100 and an anchored x of
  // 10, the new anchored x is 70.
  const Vec2 now = Apply(toParent, Apply(node.LocalToWorld(), {0, 0}));
  node.SetAnchoredPosition(node.AnchoredPosition() + (Apply(toParent, world) - now));
}

}  // namespace

MissionDisplayerPanel::MissionDisplayerPanel() : goalFillColors(MissionFillColors::Defaults()) {}

void MissionDisplayerPanel::OnDestroy() {
  // The tweens call back into this panel, so they end before it does.
  StopProgressAnimation(false);
  KillMilestoneTweens();
}

Node* MissionDisplayerPanel::TrackRT() const { return track ? track.Get() : milestonesRoot.Get(); }

void MissionDisplayerPanel::Refresh(const MissionState* s) {
  if (!s || !s->active) {
    Hide();
    return;
  }
  EnsureInit();
  SetActiveIfDifferent(&GetNode(), true);
  // A copy, because the language handler and the fill tween read the state after this call has
  // returned. It must be in place before the name and the bar are drawn, and the markers must
  // exist before UpdateProgress marks the reached ones.
  _state = *s;
  FollowLanguage();
  ShowName();
  BuildMilestonesIfNeeded(_state);
  UpdateProgress(_state);
}

void MissionDisplayerPanel::OnEnable() { FollowLanguage(); }

void MissionDisplayerPanel::OnDisable() { _languageConnection = {}; }

// The manager may come up after the bar, so each showing looks for it again until it is found.
void MissionDisplayerPanel::FollowLanguage() {
  if (_languageConnection.Connected()) return;
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (_loc) _languageConnection = _loc->OnLanguageChanged([this] { ShowName(); });
}

void MissionDisplayerPanel::ShowName() {
  Label* name = missionNameText.Get();
  if (!name || !_state.active) return;
  std::string text = MissionLoc::Name(&_state);
  if (text.empty()) text = _loc ? _loc->GetCommon("Mission", "Mission") : "Mission";
  name->SetText(text);
  if (_loc) _loc->ApplyTextSettings(name, true);
}

void MissionDisplayerPanel::Hide() {
  // Forgetting the key makes the next mission build new markers even for equal goals, and the
  // negative percent below makes its first update snap instead of animate.
  _builtGoalsKey.clear();
  StopProgressAnimation(true);
  EndDirectionalFeedback();
  KillMilestoneTweens();
  _shownPct = -1;
  SetActiveIfDifferent(&GetNode(), false);
}

void MissionDisplayerPanel::EnsureInit() {
  if (_init) return;
  _init = true;
  // Taken once, before any tween has scaled the track, since later animations multiply it and
  // return to it.
  if (Node* t = TrackRT()) _trackBaseScale = t->Scale();
  SetActiveIfDifferent(progressEffect.Get(), false);
  SetActiveIfDifferent(spikeyGlow.Get(), false);
}

void MissionDisplayerPanel::BuildMilestonesIfNeeded(const MissionState& s) {
  std::string key = GoalsKey(s);
  if (key == _builtGoalsKey) return;
  _builtGoalsKey = std::move(key);
  // Runs while the old markers still exist, so that no pop goes on working on a destroyed node.
  KillMilestoneTweens();
  for (const Milestone& m : _milestones) {
    if (m.go) m.go->Destroy();
  }
  _milestones.clear();
  std::vector<Ref<Node>> markers;
  MissionGoalMarkers::Build(markers, milestoneTemplate, milestonesRoot.Get(), s.rewardTiers);
  for (size_t i = 0; i < markers.size(); ++i) {
    // Markers and tiers pair by index. Goals already reached start as popped, so a rebuild in
    // mid-mission does not celebrate them again: with 50 shown, a goal of 30 is popped and one of
    // 60 is not.
    const float goal = s.rewardTiers[i].goalPercent;
    _milestones.push_back(Milestone{.goal = goal,
                                    .go = markers[i],
                                    .baseScale = markers[i]->Scale(),
                                    .popped = std::max(_shownPct, 0.0f) >= goal,
                                    .tween = {}});
  }
}

void MissionDisplayerPanel::UpdateProgress(const MissionState& s) {
  const float pct = std::clamp(s.currentProgress, MissionState::MIN_PROGRESS, MissionState::MAX_PROGRESS);
  if (_shownPct < 0) {
    // The first sight of a mission shows where it stands at once: a bar never drains from an earlier mission.
    StopProgressAnimation(true);
    ApplyProgressVisuals(pct);
    // The tip is placed from the fill's world corners, which are right only after layout has run
    // on the panel just shown.
    Layout::ForceRebuild(GetNode());
    PlaceEffectAtTip(pct / PERCENT);
    for (Milestone& m : _milestones) {
      if (m.goal <= pct) m.popped = true;
    }
    _shownPct = pct;
  } else if (std::abs(pct - _shownPct) <= STILL_CHANGE) {
    // _shownPct stays as it was, so tiny steps add up: from 40, an update to 40.005 is quiet, and
    // a later one to 40.02 animates.
    ApplyProgressVisuals(pct);
    PlaceEffectAtTip(pct / PERCENT);
  } else {
    AnimateProgressTo(pct, _shownPct < pct);
  }
}

void MissionDisplayerPanel::ApplyProgressVisuals(float pct) {
  if (progressFill) progressFill->SetFillAmount(pct / PERCENT);
  if (percentText) percentText->SetText(MissionPanelBar::PercentText(pct));
  MissionFillColors::Apply(progressFill.Get(), goalFillColors, _state.rewardTiers, pct);
}

void MissionDisplayerPanel::AnimateProgressTo(float target, bool positive) {
  StopProgressAnimation(false);
  const float from = std::max(_shownPct, 0.0f);
  // Takes the target at once, so a Refresh with the same progress during the fill counts as still
  // and does not restart it.
  _shownPct = target;
  for (Milestone& m : _milestones) {
    // A rise marks goals it starts at or beyond, so they do not pop. A fall re-arms those above
    // its target: dropping from 80 to 40 frees a goal of 60, which pops on the next rise past it.
    if (positive && m.goal <= from) m.popped = true;
    if (!positive && m.goal > target) m.popped = false;
  }
  BeginDirectionalFeedback(positive);
  if (progressEffect) {
    // Placed before it is shown, so that it does not appear at its last position.
    PlaceEffectAtTip(from / PERCENT);
    progressEffect->SetActive(true);
  }
  if (Node* t = TrackRT(); t && trackScaleUp > 1) {
    _trackTween = TweenScale(*t, _trackBaseScale * trackScaleUp, trackScaleDuration).Ease(OutQuad).Unscaled();
  }
  // Remembers the last step's value between calls; the lambda's own captures are const, so it is
  // held through a pointer.
  auto previous = std::make_shared<float>(from);
  _fillTween = TweenFloat(*this, from, target, fillDuration,
                          [this, positive, previous](float v) {
                            ApplyProgressVisuals(v);
                            PlaceEffectAtTip(v / PERCENT);
                            if (positive) PopMilestonesCrossed(*previous, v);
                            *previous = v;
                          })
                   .Ease(fillEase)
                   .Unscaled()
                   .OnComplete([this] { OnFillComplete(); });
}

void MissionDisplayerPanel::OnFillComplete() {
  _fillTween = {};
  SetActiveIfDifferent(progressEffect.Get(), false);
  EndDirectionalFeedback();
  // The swell may still be running, and two tweens must not pull at the same scale.
  _trackTween.Kill();
  if (Node* t = TrackRT()) {
    _trackTween = TweenScale(*t, _trackBaseScale, trackScaleDuration).Ease(OutBack{}).Unscaled();
  }
}

void MissionDisplayerPanel::StopProgressAnimation(bool snap) {
  _fillTween.Kill();
  _trackTween.Kill();
  SetActiveIfDifferent(progressEffect.Get(), false);
  // Without snap the track keeps its present scale, and the next tween goes on from there. Hide
  // can come before EnsureInit, when no base scale has been taken yet, hence the _init test.
  if (snap && _init) {
    if (Node* t = TrackRT()) t->SetScale(_trackBaseScale);
  }
}

void MissionDisplayerPanel::PopMilestonesCrossed(float from, float to) {
  if (from >= to) return;
  for (Milestone& m : _milestones) {
    // The lower end is excluded and the upper included, so a goal belongs to one step only: 55 to
    // 60 pops a goal of 60, 60 to 65 does not.
    if (!m.popped && m.go && from < m.goal && m.goal <= to) PopMilestone(m);
  }
}

void MissionDisplayerPanel::PopMilestone(Milestone& m) {
  m.popped = true;
  m.tween.Kill();
  Node& marker = *m.go;
  // An interrupted pop may have left the marker enlarged or tilted, and the punches must start
  // from rest.
  marker.SetScale(m.baseScale);
  marker.SetRotation(0);
  // The callback holds its own copies, because m refers into a list that a rebuild clears.
  Ref<Node> go = m.go;
  const Vec2 baseScale = m.baseScale;
  m.tween = Sequence::Create(*this)
                .Append(PunchScale(marker, baseScale * milestonePopScale, milestonePopDuration, POP_SCALE_VIBRATO,
                                   POP_SCALE_ELASTICITY))
                .Join(PunchRotation(marker, milestoneWiggleAngle, milestonePopDuration, POP_WIGGLE_VIBRATO,
                                    POP_WIGGLE_ELASTICITY))
                .AppendCallback([go, baseScale] {
                  if (!go) return;
                  go->SetScale(baseScale);
                  go->SetRotation(0);
                })
                .Unscaled();
}

void MissionDisplayerPanel::KillMilestoneTweens() {
  for (Milestone& m : _milestones) {
    m.tween.Kill();
    if (m.go) {
      // A pop killed midway leaves its marker in between, so rest is restored by hand.
      m.go->SetScale(m.baseScale);
      m.go->SetRotation(0);
    }
  }
}

void MissionDisplayerPanel::PlaceEffectAtTip(float frac) {
  if (!progressEffect || !progressFill) return;
  float a = std::clamp(frac, 0.0f, 1.0f);
  const Image& fill = *progressFill;
  if (fill.GetType() == Image::Type::Filled && fill.GetFillMethod() == Image::FillMethod::Horizontal &&
      fill.GetFillOrigin() == Image::FillOrigin::Right) {
    // A fill that grows from the right has its tip measured from the other side: 0.3 full puts it
    // 0.7 of the way from the left.
    a = 1 - a;
  }
  Vec2 corners[4];
  fill.GetNode().WorldCorners(corners);
  // The midpoints of the two short sides keep the tip on the bar's centre line even if the bar is
  // rotated. With them at x 100 and 300, a fraction of 0.7 gives 240.
  const Vec2 left = (corners[BOTTOM_LEFT] + corners[TOP_LEFT]) * 0.5f;
  const Vec2 right = (corners[BOTTOM_RIGHT] + corners[TOP_RIGHT]) * 0.5f;
  const Vec2 tip = left + (right - left) * a;
  for (Node* node : {progressEffect.Get(), persistentFillGlow.Get(), spikeyGlow.Get()}) {
    if (node) MoveTo(*node, tip);
  }
}

void MissionDisplayerPanel::BeginDirectionalFeedback(bool positive) {
  if (screenFeedback) screenFeedback->Begin(positive);
  SetActiveIfDifferent(spikeyGlow.Get(), true);
}

void MissionDisplayerPanel::EndDirectionalFeedback() {
  if (screenFeedback) screenFeedback->End();
  SetActiveIfDifferent(spikeyGlow.Get(), false);
}

// The absolute value fixes the direction, whatever sign the step was given.
void MissionDisplayerPanel::DebugProgressUp() { DebugMove(std::abs(debugProgressStep)); }
void MissionDisplayerPanel::DebugProgressDown() { DebugMove(-std::abs(debugProgressStep)); }

void MissionDisplayerPanel::DebugMove(float delta) {
  auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
  if (!player) {
    Log::Warning("[MissionDisplayerPanel] Cannot adjust mission progress: ZB_EpisodePlayer is unavailable.");
    return;
  }
  // The change goes to the player's mission, not to the bar, whose own state is left alone here.
  if (!player->DevAddMissionProgress(delta)) {
    Log::Warning("[MissionDisplayerPanel] Cannot adjust mission progress: no active mission.");
  }
}

}  // namespace lorimend
