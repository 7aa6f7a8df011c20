#pragma once
// The progress bar of the mission pop-ups: its fill, its rounded percentage and its colour by the tiers reached.

#include "engine/core/Color.h"
#include "game/state/MissionState.h"

#include <span>
#include <string>

namespace lorimend {

class Image;
class Label;

class MissionPanelBar {
 public:
  // The percentage as shown: clamped to 0..100, rounded half to even, followed by "%".
  static std::string PercentText(float percent);
  static void Apply(Image* fill, Label* percentLabel, std::span<const Color> colours,
                    std::span<const MissionRewardTier> tiers, float percent);
};

}  // namespace lorimend
