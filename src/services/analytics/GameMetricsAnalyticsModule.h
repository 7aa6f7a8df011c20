#pragma once
// The analytics backend over the game-metrics service (module name "GameMetrics"): it starts the service and
// reports only revenue, as business events in US cents; plain events are not its business. A user property becomes
// the service's custom dimension 01. Ready at once. Main thread only.

#include "services/analytics/AnalyticsConsentBridge.h"
#include "services/core/modules/IAnalyticsModule.h"
#include "services/core/modules/IConsentModule.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class GameMetricsAnalyticsModule final : public IAnalyticsModule {
 public:
  static constexpr std::string_view NAME = "GameMetrics";

  explicit GameMetricsAnalyticsModule(std::shared_ptr<IConsentModule> consent) : _consent(std::move(consent)) {}

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // Starts the service and, when an impression-revenue bridge was handed over, subscribes it.
  Task<> InitializeAsync() override;
  // The service itself keeps running.
  void Shutdown() override;

  void LogEvent(std::string_view, const ParameterMap&) override {}
  void LogEventTo(std::string_view, std::string_view, const ParameterMap&) override {}
  // Impression revenue ignores the revenue gate, and is left to the impression-revenue bridge when there is one.
  void LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) override;
  void LogAdImpression(const AdImpressionEvent& adImpression) override;
  void LogPurchase(const IapPurchasedEvent& purchase) override;
  // The key is not sent: the service has one dimension for it.
  void SetUserProperty(std::string_view key, std::string_view value) override;
  void SetUserId(std::string_view) override {}

 private:
  std::shared_ptr<IConsentModule> _consent;
  std::optional<AnalyticsConsentBridge> _consentBridge;
  bool _isReady = false;
};

}  // namespace lorimend::services
