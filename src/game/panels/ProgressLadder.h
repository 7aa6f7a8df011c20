#pragma once
// The bar on the chapter-end panel that shows how far the player has come through a story or a season: a fill and
// six checkpoint notches, each with an "on" and an "off" look and an optional legend icon. Setting the progress
// animates the fill from the previous chapter's place to the completed chapter's, lights the notches it passes and
// punches each one newly reached; enabling the ladder plays a short scale-up-and-back reveal.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "game/panels/BarLegends.h"

#include <map>
#include <vector>

namespace lorimend {

class Image;
class Node;

// One checkpoint of the ladder.
struct LevelState {
  // The checkpoint's fill when neither chapter ordinals nor the layout give one.
  float fillValue = 0;
  Ref<Node> barNotchGlow;

  bool IsEmpty() const { return !barNotchGlow; }
};

class ProgressLadder : public Component {
 public:
  static constexpr int DefaultCheckpointCount = 6;
  static constexpr float FillEpsilon = 0.0001f;
  // The ordinals of the story's second tier that SetEpisodeIndex counts against.
  static constexpr int EPISODE_INDEX_TOTAL = 11;

  Ref<Image> toFill;
  float preProgressFillValue = 0.035f;
  std::vector<LevelState> levels = std::vector<LevelState>(DefaultCheckpointCount);
  std::vector<Ref<BarLegends>> legendEntries;
  // Used only when it has as many entries as levels.
  std::vector<int> checkpointChapterOrdinals;
  int episodeIndex = 0;
  float fillDuration = 0.42f;
  Easing fillEase = OutCubic;
  float glowPunchScale = 0.18f;
  float glowPunchDuration = 0.28f;
  int glowPunchVibrato = 8;
  float glowPunchElasticity = 0.65f;
  float revealScaleMultiplier = 1.08f;
  float revealScaleUpDuration = 0.22f;
  float revealScaleDownDuration = 0.18f;
  Easing revealScaleUpEase = OutBack{};
  Easing revealScaleDownEase = InOutSine;

  void SetProgressByChapter(int completedChapterOrdinal, int totalChapters, bool animate);
  void SetEpisodeIndex(int newEpisodeIndex, bool animate);
  void SetProgress(float startFill, float targetFill, bool animate);

  // The bar's fill for chapter ordinal k out of total: the stub below the second chapter, full at the last.
  float FillForOrdinal(int ordinal, int total) const;
  float GetCheckpointFill(int index) const;
  int CompletedIndexForFill(float fill) const;
  float LastAppliedFill() const { return _lastAppliedFill; }
  float CurrentFill() const;
  bool IsFilling() const { return _fillTween.IsActive(); }
  // Each level's "on" and "off" look as cached, null where the notch has none.
  Node* CheckpointOnVisual(int index) const;
  Node* CheckpointOffVisual(int index) const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  // The notches' places come from the layout, so a new size lights them again.
  void OnRectChanged() override;

 private:
  static constexpr float MIN_TWEEN_SECONDS = 0.01f;

  void EnsureLevels();
  void CaptureBaseScale();
  void CacheCheckpointVisuals();
  void ApplyCheckpointStateForFill(float fill);
  void SetFill(float fill);
  void PunchNewlyReached(float startFill, float targetFill);
  Vec2 RestScaleOf(Node& notch);
  void RestoreNotchScales();
  void PlayReveal();
  void StopReveal();
  Task<> ReapplyAfterLayout();

  Tween _fillTween;
  Sequence _revealScaleTween;
  TaskHandle _enableReapplyRoutine;
  Vec2 _baseScale{1, 1};
  bool _baseScaleCaptured = false;
  std::map<const Node*, Vec2> _baseGlowScales;
  std::vector<Ref<BarLegends>> _orderedLegends;
  std::vector<Ref<Node>> _checkpointOnVisuals;
  std::vector<Ref<Node>> _checkpointOffVisuals;
  float _lastAppliedFill = 0;
  int _activeTotalChapters = 0;
};

}  // namespace lorimend
