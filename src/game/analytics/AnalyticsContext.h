#pragma once
// Where the analytics layer reads the facts that other parts of the game own: the active story, the saved chapter
// and scene, the active chapter's play time, the two balances and the story's forks. Each part is found through
// DependencyResolver on every use. A missing part, or one that fails, reads as 0 or none, so it never stops an
// event. Main thread only.

#include "game/content/ForkConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimend {

class AnalyticsContext {
 public:
  AnalyticsContext() = delete;

  // The router's active story, empty when none.
  static std::string CurrentStoryId();
  // The save's progress record.
  static float CurrentChapter();
  static int CurrentSceneIndex();
  // The currency manager's balances, truncated toward zero.
  static int GemBalance();
  static int TicketBalance();
  // The save manager's play time of the active chapter in whole seconds; none without a save manager.
  static std::optional<int> ActiveChapterTimeSec();
  // Sets that play time to 0 and saves, when there is a save manager.
  static void ResetActiveChapterTime();
  // The common configuration's forks; none without a configuration.
  static std::optional<std::vector<ForkConfig>> ForkList();
};

}  // namespace lorimend
