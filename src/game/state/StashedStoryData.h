#pragma once
// A story that is not the live one: its stats and progress as they were when the player left it, so switching back
// resumes it where it stood.

#include "game/state/ChapterProgress.h"
#include "game/state/PlayerCharacteristics.h"

#include <cstdint>
#include <string>

namespace lorimend {

struct StashedStoryData {
  // Normalised, as every story id the save holds.
  std::string storyId;
  PlayerCharacteristics characteristics;
  ChapterProgress progress;
  int64_t lastPlayedAtUnix = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("storyId", storyId);
    v("characteristics", characteristics);
    v("progress", progress);
    v("lastPlayedAtUnix", lastPlayedAtUnix);
  }
};

}  // namespace lorimend
