#pragma once
// How the emotion effects manager presents an emotion: particle effects in the scene, emoji rising over the
// response panel, or the emoji swarm that flies to the stat bar. The values are stored in authored data.

#include <cstdint>

namespace lorimend {

enum class EmotionPresentationFlow : int32_t {
  ScreenSpecificSceneFx = 0,
  LegacyDialogueResponseImage = 1,
  FINAL_ProductionEmojis = 2,
};

}  // namespace lorimend
