#pragma once
// The authored emotion effects of the story: how emotions are presented, the burst settings, which emoji each
// emotion shows, and the links from the story's lines to emotions. The settings section "emotion_effects".

#include "game/effects/emotion/EmotionPresentationFlow.h"
#include "game/effects/emotion/EpisodeEmotionLinkSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct EmotionArt {
  Emotion emotion = Emotion::Romance;
  // For authors: the emotion's name.
  std::string name;
  // An SVG of the art folder.
  std::string sprite;
  bool useOverride = false;
  int maxSpawnAmt = 3;

  template <class V>
  void Fields(V& v) {
    v("emotion", emotion);
    v("name", name);
    v("sprite", sprite);
    v("useOverride", useOverride);
    v("maxSpawnAmt", maxSpawnAmt);
  }
};

struct EmotionEffectsSettings {
  static constexpr std::string_view SECTION = "emotion_effects";

  EmotionPresentationFlow emotionPresentationFlow = EmotionPresentationFlow::FINAL_ProductionEmojis;
  int emotionBurstMinSpawns = 10;
  int emotionBurstMaxSpawns = 18;
  float emotionBurstMinInterval = 0.4f;
  float emotionBurstMaxInterval = 0.8f;
  float productionEmojiStartOpacity = 1;
  std::vector<EmotionArt> emotions;
  std::vector<EpisodeEmotionLinkSet> episodes;

  template <class V>
  void Fields(V& v) {
    v("emotionPresentationFlow", emotionPresentationFlow);
    v("emotionBurstMinSpawns", emotionBurstMinSpawns);
    v("emotionBurstMaxSpawns", emotionBurstMaxSpawns);
    v("emotionBurstMinInterval", emotionBurstMinInterval);
    v("emotionBurstMaxInterval", emotionBurstMaxInterval);
    v("productionEmojiStartOpacity", productionEmojiStartOpacity);
    v("emotions", emotions);
    v("episodes", episodes);
  }
};

}  // namespace lorimend
