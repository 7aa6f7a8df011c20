#pragma once
// A story's own settings block, as a story manifest and the library catalog carry it. The live values of both
// settings come from the common configuration's story section.

#include "game/content/StoryConfig.h"

#include <vector>

namespace lorimend {

struct RemoteConfig {
  std::vector<float> skipInterstitialEpisodes;
  std::vector<StatStartValue> statStartValues;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("skipInterstitialEpisodes", skipInterstitialEpisodes);
    v("statStartValues", statStartValues);
  }
};

}  // namespace lorimend
