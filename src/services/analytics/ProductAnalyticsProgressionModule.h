#pragma once
// The progression backend over the product-analytics service (module name "ProductAnalytics.Progression"): tutorials
// and levels as the service's standard events, level milestones, resources, design and error events. It does not start
// the service, only waits for its dependency check; until that succeeds every call is dropped. Main thread only.

#include "services/core/modules/IGameAnalyticsModule.h"

#include <string>
#include <string_view>

namespace lorimend::services {

class ProductAnalyticsProgressionModule final : public IGameAnalyticsModule {
 public:
  static constexpr std::string_view NAME = "ProductAnalytics.Progression";

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  Task<> InitializeAsync() override;
  void Shutdown() override { _isReady = false; }

  void TutorialStart() override;
  void TutorialComplete() override;
  // A level without a name is "level_7"; a level without a world has an empty one.
  void LevelStart(int level, std::string_view world, std::optional<std::string_view> levelName) override;
  // Levels 3, 5, 10 and 15 also send their milestone event.
  void LevelComplete(int level, int score, std::string_view world, std::optional<std::string_view> levelName) override;
  void LevelFailed(int level, std::string_view failReason, std::string_view world,
                   std::optional<std::string_view> levelName) override;
  void ResourceAcquired(std::string_view currency, std::string_view source, double amount, std::string_view itemType,
                        std::string_view itemId) override;
  void ResourceSpent(std::string_view currency, std::string_view sink, double amount, std::string_view itemType,
                     std::string_view itemId) override;
  // The service's names take no colons: "IAP:Purchase:x" is sent as "IAP_Purchase_x".
  void DesignEvent(std::string_view eventId, double value) override;
  void ErrorEvent(ErrorSeverity severity, std::string_view message) override;

 private:
  bool _isReady = false;
};

}  // namespace lorimend::services
