#pragma once
// The episode's news, each with the chapter number: a chapter started, its video is on screen, it ended. Whatever
// plays the chapter raises them; the loading overlay, telemetry and the fetching panel listen.

#include "engine/core/Signal.h"

namespace lorimend {

struct EpisodeEvents {
  static inline Signal<float> OnEpisodeStarted;
  static inline Signal<float> OnVideoPlaying;
  static inline Signal<float> OnEpisodeEnded;
};

}  // namespace lorimend
