/*
 * Counts the reward tiers a percentage has reached and uses that count, capped at the last colour,
 * to tint a fill image.
 */
#include "game/missions/MissionFillColors.h"

#include "engine/render/Image.h"

#include <algorithm>

namespace lorimend {

std::vector<Color> MissionFillColors::Defaults() {
  return {
      {0.92f, 0.3f, 0.3f, 1},   {0.95f, 0.6f, 0.2f, 1}, {0.95f, 0.85f, 0.25f, 1},
      {0.55f, 0.85f, 0.35f, 1}, {0.3f, 0.8f, 0.55f, 1},
  };
}

std::optional<size_t> MissionFillColors::IndexFor(size_t colourCount, std::span<const MissionRewardTier> tiers,
                                                  float percent) {
  if (colourCount == 0) return std::nullopt;
  // Counting needs no sorted tiers: with goals 30, 60 and 100, a percentage of 60 reaches two,
  // which picks the third of five colours.
  const auto reached = static_cast<size_t>(
      std::ranges::count_if(tiers, [percent](const MissionRewardTier& tier) { return tier.goalPercent <= percent; }));
  return std::min(reached, colourCount - 1);
}

void MissionFillColors::Apply(Image* fill, std::span<const Color> colours, std::span<const MissionRewardTier> tiers,
                              float percent) {
  if (!fill) return;
  if (std::optional<size_t> index = IndexFor(colours.size(), tiers, percent)) fill->SetColor(colours[*index]);
}

}  // namespace lorimend
