#include "game/analytics/AnalyticsContext.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/content/LibraryRouter.h"

#include <exception>
#include <utility>

namespace lorimend {
namespace {

// Runs a source; its absence or failure gives the fallback. A failure is logged, since it means a broken part.
template <typename Result, typename Source>
Result Read(const Source& source, Result fallback, std::string_view what) {
  if (!source) return fallback;
  try {
    return source();
  } catch (const std::exception& failure) {
    Log::Warning("[AnalyticsLocal] reading the {} failed: {}", what, failure.what());
  } catch (...) {
    Log::Warning("[AnalyticsLocal] reading the {} failed", what);
  }
  return fallback;
}

}  // namespace

void AnalyticsContext::Install(AnalyticsSources sources) { Sources() = std::move(sources); }

AnalyticsSources& AnalyticsContext::Sources() {
  static AnalyticsSources sources;
  return sources;
}

std::string AnalyticsContext::CurrentStoryId() { return LibraryRouter::ActiveStoryId().value_or(std::string()); }

float AnalyticsContext::CurrentChapter() { return Read(Sources().savedChapter, 0.f, "saved chapter"); }

int AnalyticsContext::CurrentSceneIndex() { return Read(Sources().savedSceneIndex, 0, "saved scene"); }

int AnalyticsContext::GemBalance() { return SaturatingInt(Read(Sources().gemBalance, 0.0, "diamond balance")); }

int AnalyticsContext::TicketBalance() { return SaturatingInt(Read(Sources().ticketBalance, 0.0, "ticket balance")); }

std::optional<int> AnalyticsContext::ActiveChapterTimeSec() {
  const auto& source = Sources().activeChapterTimeSec;
  if (!source) return std::nullopt;
  return Read(source, 0, "chapter play time");
}

void AnalyticsContext::ResetActiveChapterTime() {
  const auto& reset = Sources().resetActiveChapterTime;
  if (!reset) return;
  try {
    reset();
  } catch (const std::exception& failure) {
    Log::Warning("[AnalyticsLocal] resetting the chapter play time failed: {}", failure.what());
  }
}

std::optional<std::vector<ForkConfig>> AnalyticsContext::ForkList() {
  return Read(Sources().forks, std::optional<std::vector<ForkConfig>>(), "story forks");
}

}  // namespace lorimend
