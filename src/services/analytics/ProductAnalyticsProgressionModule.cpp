#include "services/analytics/ProductAnalyticsProgressionModule.h"

#include "services/analytics/ProductAnalyticsDependencies.h"
#include "services/core/logging/TarsidoLog.h"

#include "vendors/ProductAnalytics.h"
#include "vendors/Vendors.h"

#include <algorithm>
#include <array>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = ProductAnalyticsProgressionModule::NAME;
constexpr std::array<int, 4> MILESTONE_LEVELS{3, 5, 10, 15};

// The service when this backend may send.
ProductAnalytics* Service(bool ready) { return ready ? Vendor<ProductAnalytics>::Get() : nullptr; }

std::string LevelName(int level, std::optional<std::string_view> levelName) {
  return levelName ? std::string(*levelName) : "level_" + std::to_string(level);
}

}  // namespace

Task<> ProductAnalyticsProgressionModule::InitializeAsync() {
  if (!co_await ProductAnalyticsDependenciesAvailable(TAG)) co_return;
  _isReady = true;
}

void ProductAnalyticsProgressionModule::TutorialStart() {
  if (auto* service = Service(_isReady)) service->LogEvent("tutorial_begin");
}

void ProductAnalyticsProgressionModule::TutorialComplete() {
  if (auto* service = Service(_isReady)) service->LogEvent("tutorial_complete");
}

void ProductAnalyticsProgressionModule::LevelStart(int level, std::string_view world,
                                                   std::optional<std::string_view> levelName) {
  auto* service = Service(_isReady);
  if (!service) return;
  service->LogEvent("level_start",
                    {{"level_name", LevelName(level, levelName)}, {"world", std::string(world)}, {"level", level}});
}

void ProductAnalyticsProgressionModule::LevelComplete(int level, int score, std::string_view world,
                                                      std::optional<std::string_view> levelName) {
  auto* service = Service(_isReady);
  if (!service) return;
  std::string name = LevelName(level, levelName);
  service->LogEvent("level_end", {{"level_name", name},
                                  {"world", std::string(world)},
                                  {"level", level},
                                  {"score", score},
                                  {"success", int64_t{1}}});
  if (std::ranges::find(MILESTONE_LEVELS, level) != MILESTONE_LEVELS.end())
    service->LogEvent("level_end_" + std::to_string(level), {{"level_name", name}});
}

void ProductAnalyticsProgressionModule::LevelFailed(int level, std::string_view failReason, std::string_view world,
                                                    std::optional<std::string_view> levelName) {
  auto* service = Service(_isReady);
  if (!service) return;
  service->LogEvent("level_end", {{"level_name", LevelName(level, levelName)},
                                  {"world", std::string(world)},
                                  {"level", level},
                                  {"success", int64_t{0}},
                                  {"fail_reason", std::string(failReason)}});
}

void ProductAnalyticsProgressionModule::ResourceAcquired(std::string_view currency, std::string_view source,
                                                         double amount, std::string_view itemType,
                                                         std::string_view itemId) {
  auto* service = Service(_isReady);
  if (!service) return;
  service->LogEvent("resource_acquired", {{"currency", std::string(currency)},
                                          {"source", std::string(source)},
                                          {"amount", amount},
                                          {"item_type", std::string(itemType)},
                                          {"item_id", std::string(itemId)}});
}

void ProductAnalyticsProgressionModule::ResourceSpent(std::string_view currency, std::string_view sink, double amount,
                                                      std::string_view itemType, std::string_view itemId) {
  auto* service = Service(_isReady);
  if (!service) return;
  service->LogEvent("resource_spent", {{"currency", std::string(currency)},
                                       {"sink", std::string(sink)},
                                       {"amount", amount},
                                       {"item_type", std::string(itemType)},
                                       {"item_id", std::string(itemId)}});
}

void ProductAnalyticsProgressionModule::DesignEvent(std::string_view eventId, double value) {
  auto* service = Service(_isReady);
  if (!service) return;
  std::string name = eventId.empty() ? "unknown" : std::string(eventId);
  std::ranges::replace(name, ':', '_');
  service->LogEvent(name, {{"value", value}});
}

void ProductAnalyticsProgressionModule::ErrorEvent(ErrorSeverity severity, std::string_view message) {
  auto* service = Service(_isReady);
  if (!service) return;
  service->LogEvent("error_event", {{"severity", NameOf(severity)}, {"message", std::string(message)}});
}

}  // namespace lorimend::services
