#pragma once
// Progression analytics: tutorial and level progress, resources earned and spent, design and error events.

#include "services/core/modules/ITarsidoModule.h"
#include "services/core/modules/ModuleEnums.h"

#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class IGameAnalyticsModule : public virtual ITarsidoModule {
 public:
  virtual void TutorialStart() = 0;
  virtual void TutorialComplete() = 0;
  // A level without a name of its own is passed on without one.
  virtual void LevelStart(int level, std::string_view world, std::optional<std::string_view> levelName) = 0;
  virtual void LevelComplete(int level, int score, std::string_view world,
                             std::optional<std::string_view> levelName) = 0;
  virtual void LevelFailed(int level, std::string_view failReason, std::string_view world,
                           std::optional<std::string_view> levelName) = 0;
  virtual void ResourceAcquired(std::string_view currency, std::string_view source, double amount,
                                std::string_view itemType, std::string_view itemId) = 0;
  virtual void ResourceSpent(std::string_view currency, std::string_view sink, double amount, std::string_view itemType,
                             std::string_view itemId) = 0;
  virtual void DesignEvent(std::string_view eventId, double value) = 0;
  virtual void ErrorEvent(ErrorSeverity severity, std::string_view message) = 0;
};

}  // namespace lorimend::services
