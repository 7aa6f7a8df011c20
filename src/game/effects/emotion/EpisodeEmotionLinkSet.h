#pragma once
// The emotion links of one episode, with the episode's key that links without a conversation key fall back on.

#include "game/effects/emotion/EmotionLink.h"

#include <string>
#include <vector>

namespace lorimend {

struct EpisodeEmotionLinkSet {
  std::string episodeKey = "PROLOGUE";
  // For authors only.
  std::string notes;
  std::vector<EmotionLink> links;

  template <class V>
  void Fields(V& v) {
    v("episodeKey", episodeKey);
    v("notes", notes);
    v("links", links);
  }
};

}  // namespace lorimend
