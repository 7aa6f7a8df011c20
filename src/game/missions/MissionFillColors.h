#pragma once
// Colours a mission's progress fill by how many reward tiers the progress has reached: colour 0 for none, the last
// colour for that many or more. The mission pop-ups and the mission bar share the rule.

#include "engine/core/Color.h"
#include "game/state/MissionState.h"

#include <span>
#include <vector>

namespace lorimend {

class Image;

class MissionFillColors {
 public:
  // The starting colours of every mission fill, red through green.
  static std::vector<Color> Defaults();

  // The colour index for the tiers reached at this percent, or absent without colours.
  static std::optional<size_t> IndexFor(size_t colourCount, std::span<const MissionRewardTier> tiers, float percent);
  static void Apply(Image* fill, std::span<const Color> colours, std::span<const MissionRewardTier> tiers,
                    float percent);
};

}  // namespace lorimend
