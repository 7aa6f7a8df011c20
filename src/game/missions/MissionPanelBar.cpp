/*
 * Clamps a percentage to the mission range and shows it as a fill amount, a rounded text and a
 * tier colour, skipping a missing image or label.
 */
#include "game/missions/MissionPanelBar.h"

#include "engine/core/Format.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "game/missions/MissionFillColors.h"

#include <algorithm>

namespace lorimend {

std::string MissionPanelBar::PercentText(float percent) {
  const float clamped = std::clamp(percent, MissionState::MIN_PROGRESS, MissionState::MAX_PROGRESS);
  return std::to_string(RoundToInt(clamped)) + "%";
}

void MissionPanelBar::Apply(Image* fill, Label* percentLabel, std::span<const Color> colours,
                            std::span<const MissionRewardTier> tiers, float percent) {
  const float clamped = std::clamp(percent, MissionState::MIN_PROGRESS, MissionState::MAX_PROGRESS);
  if (fill) fill->SetFillAmount(clamped / MissionState::MAX_PROGRESS);
  if (percentLabel) percentLabel->SetText(PercentText(clamped));
  // The colour goes by the unrounded value: 59.6 reads as 60%, but a tier with goal 60 is not
  // reached yet.
  MissionFillColors::Apply(fill, colours, tiers, clamped);
}

}  // namespace lorimend
