#pragma once
// The registry's progression analytics module: tutorials, levels, resources, design and error events, handed to
// each progression backend in list order. A backend that throws is logged and the others are still called; the
// caller never sees it. Main thread only.

#include "services/core/modules/IGameAnalyticsModule.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

class CompositeGameAnalyticsModule final : public IGameAnalyticsModule {
 public:
  static constexpr std::string_view NAME = "GameAnalytics";

  // Null entries are left out; the list never changes afterwards.
  explicit CompositeGameAnalyticsModule(std::vector<std::shared_ptr<IGameAnalyticsModule>> backends = {});

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // The backends one after another, each failure logged; ready whatever came of them.
  Task<> InitializeAsync() override;
  void Shutdown() override;

  void TutorialStart() override;
  void TutorialComplete() override;
  void LevelStart(int level, std::string_view world, std::optional<std::string_view> levelName) override;
  void LevelComplete(int level, int score, std::string_view world, std::optional<std::string_view> levelName) override;
  void LevelFailed(int level, std::string_view failReason, std::string_view world,
                   std::optional<std::string_view> levelName) override;
  void ResourceAcquired(std::string_view currency, std::string_view source, double amount, std::string_view itemType,
                        std::string_view itemId) override;
  void ResourceSpent(std::string_view currency, std::string_view sink, double amount, std::string_view itemType,
                     std::string_view itemId) override;
  void DesignEvent(std::string_view eventId, double value) override;
  void ErrorEvent(ErrorSeverity severity, std::string_view message) override;

 private:
  template <typename Action>
  void Each(Action action);

  std::vector<std::shared_ptr<IGameAnalyticsModule>> _backends;
  bool _isReady = false;
};

}  // namespace lorimend::services
