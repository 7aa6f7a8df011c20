/*
 * Gathers the story, progress, balance and fork values for analytics from the game's services.
 * Apart from the story id, which comes straight from LibraryRouter, every access goes through
 * Read, which resolves the service anew on each call and falls back to a default when it is absent
 * or throws. Nothing is cached here.
 */
#include "game/analytics/AnalyticsContext.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/content/Containers.h"
#include "game/content/LibraryRouter.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"

#include <exception>

namespace lorimend {
namespace {

// Asks the part, when it is there; its absence or failure gives the fallback. A failure is logged, since it means a
// broken part rather than a missing one.
template <typename Part, typename Result, typename Ask>
Result Read(Result fallback, std::string_view what, const Ask& ask) {
  Part* part = DependencyResolver::Resolve<Part>();
  if (!part) return fallback;
  try {
    // The result is converted to the fallback's type, so the fallback decides what each caller
    // returns.
    return ask(*part);
  } catch (const std::exception& failure) {
    Log::Warning("[AnalyticsLocal] reading the {} failed: {}", what, failure.what());
  }
  return fallback;
}

}  // namespace

std::string AnalyticsContext::CurrentStoryId() { return LibraryRouter::ActiveStoryIdOrEmpty(); }

float AnalyticsContext::CurrentChapter() {
  return Read<UserDataManager>(0.f, "saved chapter",
                               [](UserDataManager& save) { return save.Data().progress.lastEpisode; });
}

// 0 may be the saved index or the fallback; the caller cannot tell them apart.
int AnalyticsContext::CurrentSceneIndex() {
  return Read<UserDataManager>(0, "saved scene",
                               [](UserDataManager& save) { return save.Data().progress.lastSceneIndex; });
}

int AnalyticsContext::GemBalance() {
  return Read<CurrencyManager>(0, "diamond balance",
                               [](CurrencyManager& currency) { return SaturatingInt(currency.Diamond()); });
}

int AnalyticsContext::TicketBalance() {
  return Read<CurrencyManager>(0, "ticket balance",
                               [](CurrencyManager& currency) { return SaturatingInt(currency.Ticket()); });
}

// An empty result means no reading could be made, which keeps it distinct from a play time of 0
// seconds.
std::optional<int> AnalyticsContext::ActiveChapterTimeSec() {
  return Read<UserDataManager>(std::optional<int>(), "chapter play time", [](UserDataManager& save) {
    return std::optional<int>(save.GetActiveChapterTimeSec());
  });
}

void AnalyticsContext::ResetActiveChapterTime() {
  Read<UserDataManager>(false, "chapter play time", [](UserDataManager& save) {
    save.ResetActiveChapterTime();
    // Read needs a value to return; this one is discarded.
    return true;
  });
}

std::optional<std::vector<ForkConfig>> AnalyticsContext::ForkList() {
  using Forks = std::optional<std::vector<ForkConfig>>;
  return Read<Containers>(Forks(), "story forks", [](Containers& holder) {
    const ConfigContainer* config = holder.GetConfigContainer();
    // No configuration gives an empty optional, whereas a configuration without forks gives an
    // empty list.
    return config ? Forks(config->Forks()) : Forks();
  });
}

}  // namespace lorimend
