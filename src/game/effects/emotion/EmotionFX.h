#pragma once
// One entry of the emotion table: the emoji sprite and the scene effect an emotion plays, and an optional fixed
// burst count.

#include "game/effects/emotion/EffectTemplate.h"
#include "game/effects/emotion/Emotion.h"

#include <memory>

namespace lorimend {

class Sprite;

struct EmotionFX {
  static constexpr int DEFAULT_MAX_SPAWN_AMT = 3;

  Emotion emotion = Emotion::Romance;
  // When set, maxSpawnAmt fixes the burst count.
  bool useOverride = false;
  int maxSpawnAmt = DEFAULT_MAX_SPAWN_AMT;
  EffectTemplate fxToSpawn;
  std::shared_ptr<Sprite> dialogueResponseEmojiSprite;

  // An entry with neither an effect nor a sprite plays nothing and is left out of the table.
  bool Empty() const { return !fxToSpawn && !dialogueResponseEmojiSprite; }
};

}  // namespace lorimend
