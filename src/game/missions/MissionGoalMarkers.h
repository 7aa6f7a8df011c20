#pragma once
// The goal markers along a mission's progress bar, one per reward tier, placed at the tier's goal. The mission
// pop-ups and the mission bar place them by one rule.

#include "engine/core/Object.h"
#include "game/state/MissionState.h"

#include <functional>
#include <span>
#include <vector>

namespace lorimend {

class Node;

class MissionGoalMarkers {
 public:
  // Builds one marker under the bar; the caller places it.
  using MarkerTemplate = std::function<Node&(Node& root)>;

  // Where a goal sits along the bar, 0 at its start and 1 at its end; a bar that runs from the right (a
  // RightToLeftMirror on it) has its start at the right.
  static float Fraction(float goalPercent);
  // Destroys the earlier markers and builds one for each tier; none without a template or a bar.
  static void Build(std::vector<Ref<Node>>& markers, const MarkerTemplate& markerTemplate, Node* root,
                    std::span<const MissionRewardTier> tiers);
  static void Destroy(std::vector<Ref<Node>>& markers);
};

}  // namespace lorimend
