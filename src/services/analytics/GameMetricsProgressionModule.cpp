#include "services/analytics/GameMetricsProgressionModule.h"

#include "engine/core/Format.h"
#include "vendors/GameMetrics.h"
#include "vendors/Vendors.h"

namespace lorimend::services {
namespace {

constexpr std::string_view DEFAULT_WORLD = "world01";
constexpr std::string_view DEFAULT_ITEM_TYPE = "item";
constexpr int LEVEL_DIGITS = 3;

GameMetrics* Service(bool ready) { return ready ? Vendor<GameMetrics>::Get() : nullptr; }

std::string World(std::string_view world) { return std::string(world.empty() ? DEFAULT_WORLD : world); }

std::string LevelName(int level, std::optional<std::string_view> levelName) {
  return levelName ? std::string(*levelName) : "level" + PaddedText(level, LEVEL_DIGITS);
}

MetricsErrorSeverity MetricsSeverity(ErrorSeverity severity) {
  switch (severity) {
    case ErrorSeverity::Debug:
      return MetricsErrorSeverity::Debug;
    case ErrorSeverity::Info:
      return MetricsErrorSeverity::Info;
    case ErrorSeverity::Warning:
      return MetricsErrorSeverity::Warning;
    case ErrorSeverity::Error:
      return MetricsErrorSeverity::Error;
    case ErrorSeverity::Critical:
      return MetricsErrorSeverity::Critical;
  }
  return MetricsErrorSeverity::Error;
}

}  // namespace

Task<> GameMetricsProgressionModule::InitializeAsync() {
  _isReady = true;
  co_return;
}

void GameMetricsProgressionModule::TutorialStart() {
  if (auto* service = Service(_isReady)) service->AddDesignEvent("Tutorial:Start");
}

void GameMetricsProgressionModule::TutorialComplete() {
  if (auto* service = Service(_isReady)) service->AddDesignEvent("Tutorial:Complete");
}

void GameMetricsProgressionModule::LevelStart(int level, std::string_view world,
                                              std::optional<std::string_view> levelName) {
  if (auto* service = Service(_isReady))
    service->AddProgressionEvent(ProgressionStatus::Start, World(world), LevelName(level, levelName));
}

void GameMetricsProgressionModule::LevelComplete(int level, int score, std::string_view world,
                                                 std::optional<std::string_view> levelName) {
  if (auto* service = Service(_isReady))
    service->AddProgressionEvent(ProgressionStatus::Complete, World(world), LevelName(level, levelName), score);
}

void GameMetricsProgressionModule::LevelFailed(int level, std::string_view, std::string_view world,
                                               std::optional<std::string_view> levelName) {
  if (auto* service = Service(_isReady))
    service->AddProgressionEvent(ProgressionStatus::Fail, World(world), LevelName(level, levelName));
}

void GameMetricsProgressionModule::ResourceAcquired(std::string_view currency, std::string_view source, double amount,
                                                    std::string_view itemType, std::string_view itemId) {
  if (auto* service = Service(_isReady)) {
    service->AddResourceEvent(ResourceFlow::Source, currency, static_cast<float>(amount),
                              itemType.empty() ? DEFAULT_ITEM_TYPE : itemType, itemId.empty() ? source : itemId);
  }
}

void GameMetricsProgressionModule::ResourceSpent(std::string_view currency, std::string_view sink, double amount,
                                                 std::string_view itemType, std::string_view itemId) {
  if (auto* service = Service(_isReady)) {
    service->AddResourceEvent(ResourceFlow::Sink, currency, static_cast<float>(amount),
                              itemType.empty() ? DEFAULT_ITEM_TYPE : itemType, itemId.empty() ? sink : itemId);
  }
}

void GameMetricsProgressionModule::DesignEvent(std::string_view eventId, double value) {
  if (auto* service = Service(_isReady)) service->AddDesignEvent(eventId, static_cast<float>(value));
}

void GameMetricsProgressionModule::ErrorEvent(ErrorSeverity severity, std::string_view message) {
  if (auto* service = Service(_isReady)) service->AddErrorEvent(MetricsSeverity(severity), message);
}

}  // namespace lorimend::services
