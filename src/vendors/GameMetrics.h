#pragma once
// The client of the game-metrics service: design, progression, resource, business and error events, one custom
// dimension, and the remote configs it serves. Its consent switch is event submission.

#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class MetricsErrorSeverity { Debug = 1, Info, Warning, Error, Critical };

class GameMetrics {
 public:
  virtual ~GameMetrics() = default;

  virtual void Initialize() = 0;
  virtual void SetEnabledEventSubmission(bool enabled) = 0;
  virtual void SetCustomDimension01(std::string_view value) = 0;

  virtual void AddDesignEvent(std::string_view eventId, std::optional<float> value = std::nullopt) = 0;
  virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                   std::string_view progression02, std::optional<int> score = std::nullopt) = 0;
  virtual void AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                                std::string_view itemId) = 0;
  virtual void AddBusinessEvent(std::string_view currency, int amountCents, std::string_view itemType,
                                std::string_view itemId, std::string_view cartType) = 0;
  virtual void AddErrorEvent(MetricsErrorSeverity severity, std::string_view message) = 0;

  virtual bool IsRemoteConfigsReady() const = 0;
  // The served text for the key, or the fallback.
  virtual std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view fallback) const = 0;
};

}  // namespace lorimend
