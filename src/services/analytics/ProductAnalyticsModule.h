#pragma once
// The analytics backend over the product-analytics service (module name "ProductAnalytics"): events with two ad
// renames, impression revenue as "ad_impression", other revenue as "revenue" when the revenue gate allows it, user
// properties and the user id. Ready after a successful dependency check; until then every call is dropped.
// Main thread only.

#include "services/analytics/AnalyticsConsentBridge.h"
#include "services/core/modules/IAnalyticsModule.h"
#include "services/core/modules/IConsentModule.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class ProductAnalyticsModule final : public IAnalyticsModule {
 public:
  static constexpr std::string_view NAME = "ProductAnalytics";

  explicit ProductAnalyticsModule(std::shared_ptr<IConsentModule> consent) : _consent(std::move(consent)) {}

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // Missing dependencies leave the backend not ready without failing; a failing check fails the task.
  Task<> InitializeAsync() override;
  // The service itself keeps running.
  void Shutdown() override;

  void LogEvent(std::string_view name, const ParameterMap& parameters) override;
  void LogEventTo(std::string_view moduleName, std::string_view name, const ParameterMap& parameters) override;
  void LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) override;
  void LogAdImpression(const AdImpressionEvent& adImpression) override;
  void LogPurchase(const IapPurchasedEvent& purchase) override;
  void SetUserProperty(std::string_view key, std::string_view value) override;
  void SetUserId(std::string_view userId) override;

 private:
  std::shared_ptr<IConsentModule> _consent;
  std::optional<AnalyticsConsentBridge> _consentBridge;
  bool _isReady = false;
};

}  // namespace lorimend::services
