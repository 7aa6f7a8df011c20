/*
 * Drives a fill bar and keeps its notches and legends in step with it. The chapter setters turn
 * ordinals into a start and a target fill, and SetProgress jumps or tweens between them, passing
 * each value to SetFill and ApplyCheckpointStateForFill. The latter finds the furthest checkpoint
 * reached and switches the cached looks. A checkpoint's place comes from its chapter ordinal, else
 * from the laid-out notch, else from its authored value, so the state is applied again after
 * layout. Scales changed by the reveal and the punches return to remembered rest values.
 */
#include "game/panels/ProgressLadder.h"

#include "engine/core/Wait.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

namespace lorimend {

namespace {

constexpr std::string_view ON_NAME = "box on";
constexpr std::string_view OFF_NAME = "box off";

bool NamedIgnoringCase(const Node& node, std::string_view name) {
  const std::string& own = node.Name();
  // The casts are needed because tolower is undefined for negative char values.
  return own.size() == name.size() && std::ranges::equal(own, name, [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The node itself when so named, else its first descendant of that name, depth first with children in order.
Node* FindNamed(Node& node, std::string_view name) {
  if (NamedIgnoringCase(node, name)) return &node;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    if (Node* found = FindNamed(node.Child(i), name)) return found;
  }
  return nullptr;
}

Node* FindSibling(const Node& node, std::string_view name) {
  Node* parent = node.Parent();
  if (!parent) return nullptr;
  for (size_t i = 0; i < parent->ChildCount(); ++i) {
    Node& sibling = parent->Child(i);
    if (&sibling != &node && NamedIgnoringCase(sibling, name)) return &sibling;
  }
  return nullptr;
}

}  // namespace

void ProgressLadder::OnCreate() {
  CaptureBaseScale();
  EnsureLevels();
  CacheCheckpointVisuals();
  SetFill(0);
  ApplyCheckpointStateForFill(0);
}

void ProgressLadder::OnEnable() {
  CaptureBaseScale();
  ApplyCheckpointStateForFill(CurrentFill());
  PlayReveal();
  // Notches may not have their final places yet, so the state is applied once more on the next
  // frame. Stopping the earlier routine leaves at most one waiting.
  _enableReapplyRoutine.Stop();
  _enableReapplyRoutine = Run(ReapplyAfterLayout());
}

void ProgressLadder::OnDisable() {
  _enableReapplyRoutine.Stop();
  _fillTween.Kill();
  StopReveal();
  RestoreNotchScales();
}

void ProgressLadder::OnRectChanged() {
  // A size change that comes before the first capture is ignored; OnCreate and OnEnable apply the
  // state themselves.
  if (!_baseScaleCaptured) return;
  ApplyCheckpointStateForFill(_fillTween.IsActive() ? _lastAppliedFill : CurrentFill());
}

Task<> ProgressLadder::ReapplyAfterLayout() {
  co_await NextFrame();
  // Legends are ordered by world position, so the cache is rebuilt now that the layout has had a
  // frame to move them.
  CacheCheckpointVisuals();
  ApplyCheckpointStateForFill(CurrentFill());
}

void ProgressLadder::CaptureBaseScale() {
  // Only the first call records the scale; a later one, made during a reveal, would take the
  // enlarged scale for the rest scale.
  if (_baseScaleCaptured) return;
  _baseScale = GetNode().Scale();
  _baseScaleCaptured = true;
}

void ProgressLadder::EnsureLevels() {
  // Only grows the list, so a ladder authored with more levels keeps them.
  if (std::ssize(levels) < DefaultCheckpointCount) levels.resize(DefaultCheckpointCount);
}

float ProgressLadder::CurrentFill() const { return toFill ? toFill->FillAmount() : _lastAppliedFill; }

void ProgressLadder::SetFill(float fill) {
  if (toFill) toFill->SetFillAmount(fill);
}

float ProgressLadder::FillForOrdinal(int ordinal, int total) const {
  float stub = std::clamp(preProgressFillValue, 0.f, 1.f);
  if (ordinal < 2) return stub;
  if (total < 2) return 1;
  // Chapters from the second on are spread evenly: of 11, ordinal 2 gives 1 / 10 = 0.1 and ordinal
  // 6 gives 0.5. The stub is a floor, so with 41 chapters ordinal 2 gets 0.035 instead of 0.025.
  return std::max(stub, static_cast<float>(ordinal - 1) / static_cast<float>(total - 1));
}

void ProgressLadder::SetProgressByChapter(int completedChapterOrdinal, int totalChapters, bool animate) {
  int total = std::max(1, totalChapters);
  // Set before SetProgress runs, because GetCheckpointFill places the checkpoints against this
  // total.
  _activeTotalChapters = total;
  int completed = std::clamp(completedChapterOrdinal, 0, total);
  // Completing chapter 6 of 11 moves the fill from 0.4 to 0.5. For zero or one completed both ends
  // are the stub, so the bar stays still.
  SetProgress(FillForOrdinal(completed - 1, total), FillForOrdinal(completed, total), animate);
}

void ProgressLadder::SetEpisodeIndex(int newEpisodeIndex, bool animate) {
  episodeIndex = std::max(0, newEpisodeIndex);
  SetProgressByChapter(episodeIndex, EPISODE_INDEX_TOTAL, animate);
}

void ProgressLadder::SetProgress(float startFill, float targetFill, bool animate) {
  EnsureLevels();
  float start = std::clamp(startFill, 0.f, 1.f);
  float target = std::clamp(targetFill, 0.f, 1.f);
  // Stopped first, or a running tween would write its own values over the new ones.
  _fillTween.Kill();
  if (!animate || !toFill || !GetNode().ActiveInHierarchy()) {
    SetFill(target);
    ApplyCheckpointStateForFill(target);
    return;
  }
  // Ends punches left from an earlier run before the new fill starts.
  RestoreNotchScales();
  SetFill(start);
  ApplyCheckpointStateForFill(start);
  _fillTween = TweenFloat(*this, start, target, std::max(MIN_TWEEN_SECONDS, fillDuration),
                          [this](float value) {
                            SetFill(value);
                            ApplyCheckpointStateForFill(value);
                          })
                   .Ease(fillEase)
                   .Unscaled()
                   .OnComplete([this, start, target] {
                     // The exact target is written before the punches, so the notches are lit by
                     // the time they move.
                     SetFill(target);
                     ApplyCheckpointStateForFill(target);
                     PunchNewlyReached(start, target);
                     _fillTween = {};
                   });
}

float ProgressLadder::GetCheckpointFill(int index) const {
  // An unknown or empty level counts as sitting at the very end of the bar.
  if (index < 0 || index >= std::ssize(levels) || levels[index].IsEmpty()) return 1;
  // Ordinals apply once a chapter total is known and there is one per level; an entry of zero or
  // less falls through to the layout.
  if (_activeTotalChapters > 0 && checkpointChapterOrdinals.size() == levels.size() &&
      checkpointChapterOrdinals[index] > 0) {
    int ordinal = std::clamp(checkpointChapterOrdinals[index], 1, _activeTotalChapters);
    return FillForOrdinal(ordinal, _activeTotalChapters);
  }
  const Node& notch = *levels[index].barNotchGlow;
  if (toFill) {
    const Node& bar = toFill->GetNode();
    Rect barRect = bar.LocalRect();
    // A bar without width cannot be divided by, so the authored fill value is used instead.
    if (barRect.width > std::numeric_limits<float>::min()) {
      bool fromRight = toFill->GetFillMethod() == Image::FillMethod::Horizontal &&
                       toFill->GetFillOrigin() == Image::FillOrigin::Right;
      Rect notchRect = notch.LocalRect();
      // The edge that the fill meets first decides: the notch's left edge normally, its right edge
      // when the bar fills from the right. For a bar from -100 to 100, an edge at -40 is 60 / 200
      // = 0.3, or 0.7 from the right.
      Vec2 edge{fromRight ? notchRect.Max().x : notchRect.x, notchRect.Center().y};
      Vec2 inBar = Apply(bar.WorldToLocal(), Apply(notch.LocalToWorld(), edge));
      float fraction = std::clamp((inBar.x - barRect.x) / barRect.width, 0.f, 1.f);
      return fromRight ? 1 - fraction : fraction;
    }
  }
  return std::clamp(levels[index].fillValue, 0.f, 1.f);
}

int ProgressLadder::CompletedIndexForFill(float fill) const {
  // Searched from the end, so the furthest checkpoint reached wins and lower levels count as
  // reached with it. The epsilon absorbs rounding: a fill of 0.49995 still reaches 0.5. The result
  // is -1 when none is reached.
  for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i) {
    if (!levels[i].IsEmpty() && fill + FillEpsilon >= GetCheckpointFill(i)) return i;
  }
  return -1;
}

void ProgressLadder::ApplyCheckpointStateForFill(float fill) {
  _lastAppliedFill = std::clamp(fill, 0.f, 1.f);
  int reached = CompletedIndexForFill(fill);
  // The levels list is public and can change size; the loop below indexes both caches by level.
  if (_checkpointOnVisuals.size() != levels.size() || _checkpointOffVisuals.size() != levels.size()) {
    CacheCheckpointVisuals();
  }
  for (int i = 0; i < std::ssize(levels); ++i) {
    if (levels[i].IsEmpty()) continue;
    // This runs on each tween step, so SetActive is called only when the state really changes.
    if (Node* on = _checkpointOnVisuals[i].Get(); on && on->ActiveSelf() != (reached >= i)) on->SetActive(reached >= i);
    if (Node* off = _checkpointOffVisuals[i].Get(); off && off->ActiveSelf() != (reached < i))
      off->SetActive(reached < i);
  }
  if (_orderedLegends.empty()) CacheCheckpointVisuals();
  // Legends pair with levels by rank: the leftmost lights with level 0, the next with level 1.
  for (int j = 0; j < std::ssize(_orderedLegends); ++j) {
    if (BarLegends* legend = _orderedLegends[j].Get()) legend->SetActiveState(reached >= j);
  }
}

void ProgressLadder::CacheCheckpointVisuals() {
  _checkpointOnVisuals.assign(levels.size(), {});
  _checkpointOffVisuals.assign(levels.size(), {});
  for (size_t i = 0; i < levels.size(); ++i) {
    Node* notch = levels[i].barNotchGlow.Get();
    if (!notch) continue;
    Node* on = FindNamed(*notch, ON_NAME);
    Node* off = FindNamed(*notch, OFF_NAME);
    // When only one look is found under the notch, the other is sought beside it.
    if (on && !off) off = FindSibling(*on, OFF_NAME);
    if (off && !on) on = FindSibling(*off, ON_NAME);
    _checkpointOnVisuals[i] = on;
    _checkpointOffVisuals[i] = off;
  }
  // Left to right by world position; entries at the same place keep their authored order.
  std::vector<std::pair<float, size_t>> order;
  for (size_t i = 0; i < legendEntries.size(); ++i) {
    if (const BarLegends* entry = legendEntries[i].Get())
      order.emplace_back(Apply(entry->GetNode().LocalToWorld(), {0, 0}).x, i);
  }
  std::ranges::sort(order);
  _orderedLegends.clear();
  for (const auto& [x, index] : order) _orderedLegends.push_back(legendEntries[index]);
}

Node* ProgressLadder::CheckpointOnVisual(int index) const {
  return index >= 0 && index < std::ssize(_checkpointOnVisuals) ? _checkpointOnVisuals[index].Get() : nullptr;
}

Node* ProgressLadder::CheckpointOffVisual(int index) const {
  return index >= 0 && index < std::ssize(_checkpointOffVisuals) ? _checkpointOffVisuals[index].Get() : nullptr;
}

Vec2 ProgressLadder::RestScaleOf(Node& notch) {
  // Stores the scale on the first call for a notch and returns that value afterwards, even in
  // mid-punch. The first call must therefore find the notch at rest, which SetProgress ensures by
  // restoring the scales before a tween.
  auto [entry, added] = _baseGlowScales.try_emplace(&notch, notch.Scale());
  return entry->second;
}

void ProgressLadder::RestoreNotchScales() {
  for (const LevelState& level : levels) {
    if (Node* notch = level.barNotchGlow.Get()) {
      KillTweensOf(*notch);
      notch->SetScale(RestScaleOf(*notch));
    }
  }
}

void ProgressLadder::PunchNewlyReached(float startFill, float targetFill) {
  // A bar moving backwards punches nothing.
  if (startFill > targetFill) return;
  for (int i = 0; i < std::ssize(levels); ++i) {
    Node* notch = levels[i].barNotchGlow.Get();
    if (!notch) continue;
    float checkpoint = GetCheckpointFill(i);
    // The start is excluded and the target included: going from 0.4 to 0.5 punches a checkpoint at
    // 0.5 but not one at 0.4.
    if (!(startFill + FillEpsilon < checkpoint && checkpoint <= targetFill + FillEpsilon)) continue;
    KillTweensOf(*notch);
    // Starting from rest keeps repeated punches from adding up.
    notch->SetScale(RestScaleOf(*notch));
    PunchScale(*notch, Vec2(glowPunchScale), glowPunchDuration, glowPunchVibrato, glowPunchElasticity)
        .Ease(OutQuad)
        .Unscaled();
  }
}

void ProgressLadder::PlayReveal() {
  StopReveal();
  Node& node = GetNode();
  node.SetScale(_baseScale);
  // Both steps are measured from the base scale, so the node ends exactly there. Durations of zero
  // or less become 0.01 seconds.
  _revealScaleTween = Sequence::Create(*this)
                          .Unscaled()
                          .Append(TweenScale(node, _baseScale * revealScaleMultiplier,
                                             std::max(MIN_TWEEN_SECONDS, revealScaleUpDuration))
                                      .Ease(revealScaleUpEase))
                          .Append(TweenScale(node, _baseScale, std::max(MIN_TWEEN_SECONDS, revealScaleDownDuration))
                                      .Ease(revealScaleDownEase));
}

void ProgressLadder::StopReveal() {
  if (_revealScaleTween.IsActive()) _revealScaleTween.Kill();
  _revealScaleTween = {};
  // Before the capture _baseScale is still its default of 1, which would overwrite the authored
  // scale.
  if (_baseScaleCaptured) GetNode().SetScale(_baseScale);
}

}  // namespace lorimend
