#pragma once
// The progression backend over the game-metrics service (module name "GameMetrics.Progression"): tutorials as design
// events, levels as progression events under a world, resources, design and error events. It never starts the
// service, which the game-metrics analytics backend does; what it sends before that is the service's to hold.
// Ready at once. Main thread only.

#include "services/core/modules/IGameAnalyticsModule.h"

#include <string>
#include <string_view>

namespace lorimend::services {

class GameMetricsProgressionModule final : public IGameAnalyticsModule {
 public:
  static constexpr std::string_view NAME = "GameMetrics.Progression";

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  Task<> InitializeAsync() override;
  void Shutdown() override { _isReady = false; }

  void TutorialStart() override;
  void TutorialComplete() override;
  // A level without a name is "level007"; a level without a world is in "world01".
  void LevelStart(int level, std::string_view world, std::optional<std::string_view> levelName) override;
  void LevelComplete(int level, int score, std::string_view world, std::optional<std::string_view> levelName) override;
  // The reason is not sent.
  void LevelFailed(int level, std::string_view failReason, std::string_view world,
                   std::optional<std::string_view> levelName) override;
  void ResourceAcquired(std::string_view currency, std::string_view source, double amount, std::string_view itemType,
                        std::string_view itemId) override;
  void ResourceSpent(std::string_view currency, std::string_view sink, double amount, std::string_view itemType,
                     std::string_view itemId) override;
  void DesignEvent(std::string_view eventId, double value) override;
  // A severity outside the known ones is sent as an error.
  void ErrorEvent(ErrorSeverity severity, std::string_view message) override;

 private:
  bool _isReady = false;
};

}  // namespace lorimend::services
