#pragma once
// The save document: all of the player's state, stored whole as one JSON text under the preference key "GameData".
// The save manager holds the one live copy; other parts change its records in place and ask it to save.
//
// `characteristics` and `progress` belong to the live story, named by `currentStoryId`; every other story played on
// the device waits in `stashedStories`. A story switch moves the records between the two, so a reference to them
// must not be held across one. Records read from an older document keep their defaults for the keys it lacks.

#include "game/state/AudioHapticSettings.h"
#include "game/state/ChapterProgress.h"
#include "game/state/FirstTimeFlags.h"
#include "game/state/IAPState.h"
#include "game/state/NamedFloat.h"
#include "game/state/PlayerCharacteristics.h"
#include "game/state/PlayerCurrency.h"
#include "game/state/RvCapState.h"
#include "game/state/StashedStoryData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lorimend {

struct GameData {
  // Written with its default and never read; older builds stored it.
  int32_t saveVersion = 0;
  PlayerCharacteristics characteristics;
  ChapterProgress progress;
  std::string currentStoryId;
  std::vector<StashedStoryData> stashedStories;
  PlayerCurrency currency;
  AudioHapticSettings audioHapticSettings;
  IAPState iap;
  FirstTimeFlags firstTime;
  // The chosen interface language's code; empty until the player or the device picks one.
  std::string language;
  // Written with its default and never read; older builds stored it.
  std::string attributionKey;
  // One entry per rewarded-advertisement placement.
  std::vector<RvCapState> rvCaps;
  // Values that gameplay trackers keep across launches, by key.
  std::vector<NamedFloat> trackerValues;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("saveVersion", saveVersion);
    v("characteristics", characteristics);
    v("progress", progress);
    v("currentStoryId", currentStoryId);
    v("stashedStories", stashedStories);
    v("currency", currency);
    v("audioHapticSettings", audioHapticSettings);
    v("iap", iap);
    v("firstTime", firstTime);
    v("language", language);
    v("attributionKey", attributionKey);
    v("rvCaps", rvCaps);
    v("trackerValues", trackerValues);
  }
};

}  // namespace lorimend
