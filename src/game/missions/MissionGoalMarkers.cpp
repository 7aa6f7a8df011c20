/*
 * Rebuilds the goal markers of a bar: the old nodes are destroyed, then the template makes one
 * node per tier, anchored at the tier's share of the bar.
 */
#include "game/missions/MissionGoalMarkers.h"

#include "engine/scene/Node.h"
#include "game/locale/RightToLeftMirror.h"

#include <algorithm>

namespace lorimend {
namespace {

constexpr float PERCENT = 100;
constexpr Vec2 CENTRED{0.5f, 0.5f};

}  // namespace

float MissionGoalMarkers::Fraction(float goalPercent) { return std::clamp(goalPercent / PERCENT, 0.0f, 1.0f); }

void MissionGoalMarkers::Destroy(std::vector<Ref<Node>>& markers) {
  for (const Ref<Node>& marker : markers) {
    if (marker) marker->Destroy();
  }
  markers.clear();
}

void MissionGoalMarkers::Build(std::vector<Ref<Node>>& markers, const MarkerTemplate& markerTemplate, Node* root,
                               std::span<const MissionRewardTier> tiers) {
  // Runs before the template and the bar are checked, so a call without either still clears the
  // old markers.
  Destroy(markers);
  if (!markerTemplate || !root) return;
  // A bar that runs from the right counts its goals from there.
  const auto* mirror = root->Get<RightToLeftMirror>();
  // The direction is read once per build, so placed markers keep their side until the next one.
  const bool fromTheRight = mirror && mirror->IsMirrored();
  for (const MissionRewardTier& tier : tiers) {
    Node& marker = markerTemplate(*root);
    marker.SetActive(true);
    const float along = Fraction(tier.goalPercent);
    // A goal of 30 sits at 0.3, or at 0.7 on a mirrored bar.
    const float at = fromTheRight ? 1 - along : along;
    marker.SetAnchors({at, CENTRED.y}, {at, CENTRED.y});
    marker.SetPivot(CENTRED);
    marker.SetAnchoredPosition({0, 0});
    markers.emplace_back(marker);
  }
}

}  // namespace lorimend
