#pragma once
// The analytics backend over the app-events service (module name "AppEvents"): events after its own drop list,
// purchases and other revenue as app events; impression revenue, user properties and ids are not its business.
// Ready once the service reports itself initialised, which may take a while: calls meanwhile are dropped.
//
// Made with std::make_shared, so that a late initialisation callback finds out whether the backend still exists.
// Main thread only.

#include "services/analytics/AnalyticsConsentBridge.h"
#include "services/core/modules/IAnalyticsModule.h"
#include "services/core/modules/IConsentModule.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class AppEventsAnalyticsModule final : public IAnalyticsModule,
                                       public std::enable_shared_from_this<AppEventsAnalyticsModule> {
 public:
  static constexpr std::string_view NAME = "AppEvents";

  explicit AppEventsAnalyticsModule(std::shared_ptr<IConsentModule> consent) : _consent(std::move(consent)) {}

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // Completes at once; the backend becomes ready when the service says it is up.
  Task<> InitializeAsync() override;
  // The service itself keeps running.
  void Shutdown() override;

  void LogEvent(std::string_view name, const ParameterMap& parameters) override;
  void LogEventTo(std::string_view moduleName, std::string_view name, const ParameterMap& parameters) override;
  // Impression revenue is not sent; purchases and subscriptions are purchases in USD; any other source is an app
  // event with the amount as its value to sum.
  void LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) override;
  void LogAdImpression(const AdImpressionEvent& adImpression) override;
  void LogPurchase(const IapPurchasedEvent& purchase) override;
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SetUserId(std::string_view) override {}

 private:
  void BecomeReady();

  std::shared_ptr<IConsentModule> _consent;
  std::optional<AnalyticsConsentBridge> _consentBridge;
  bool _isReady = false;
};

}  // namespace lorimend::services
