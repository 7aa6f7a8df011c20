#pragma once
// Where the analytics layer reads the facts that other parts of the game own: the saved chapter and scene, the
// active chapter's play time, the two balances and the story's forks. The part that owns a fact fills its source
// when it starts. A source left empty, or one that fails, reads as 0 or none, so a missing part never stops an event.
// Main thread only.

#include "game/content/ForkConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

struct AnalyticsSources {
  // The save document's progress record.
  std::function<float()> savedChapter;
  std::function<int()> savedSceneIndex;
  // The save manager's play time of the active chapter, in whole seconds, and its reset (which saves).
  std::function<int()> activeChapterTimeSec;
  std::function<void()> resetActiveChapterTime;
  // The currency manager's balances.
  std::function<double()> gemBalance;
  std::function<double()> ticketBalance;
  // The common configuration's forks; none when there is no configuration.
  std::function<std::optional<std::vector<ForkConfig>>()> forks;
};

class AnalyticsContext {
 public:
  AnalyticsContext() = delete;

  // Replaces every source; empty members are absent parts.
  static void Install(AnalyticsSources sources);
  static AnalyticsSources& Sources();

  // The router's active story, empty when none.
  static std::string CurrentStoryId();
  static float CurrentChapter();
  static int CurrentSceneIndex();
  // Truncated toward zero.
  static int GemBalance();
  static int TicketBalance();
  // None without a save manager.
  static std::optional<int> ActiveChapterTimeSec();
  static void ResetActiveChapterTime();
  static std::optional<std::vector<ForkConfig>> ForkList();
};

}  // namespace lorimend
