#pragma once
// The registry's analytics module: hands every call to each analytics backend in list order, so that one failing
// backend neither stops the others nor reaches the caller, and once initialised reports the ad and purchase payloads
// of the service bus by itself. Ad impressions and purchases are turned into events and revenue here, once, before
// they fan out. Main thread only.

#include "services/analytics/AnalyticsEventBusBridge.h"
#include "services/core/modules/IAnalyticsModule.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

class CompositeAnalyticsModule final : public IAnalyticsModule {
 public:
  static constexpr std::string_view NAME = "Analytics";

  // Null entries are left out; the list never changes afterwards.
  explicit CompositeAnalyticsModule(std::vector<std::shared_ptr<IAnalyticsModule>> backends = {});

  std::string ModuleName() const override { return std::string(NAME); }
  // True once every backend has had its initialisation, whatever came of it.
  bool IsReady() const override { return _isReady; }
  // The backends one after another, each failure logged; then the bus bridge.
  Task<> InitializeAsync() override;
  // Ends the bus bridge first, so that no payload reaches a backend that is shutting down.
  void Shutdown() override;

  void LogEvent(std::string_view name, const ParameterMap& parameters) override;
  // Passed on as LogEvent to each backend of that exact name.
  void LogEventTo(std::string_view moduleName, std::string_view name, const ParameterMap& parameters) override;
  void LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) override;
  void LogAdImpression(const AdImpressionEvent& adImpression) override;
  void LogPurchase(const IapPurchasedEvent& purchase) override;
  // A backend's failure here reaches the caller and the backends after it are skipped.
  void SetUserProperty(std::string_view key, std::string_view value) override;
  void SetUserId(std::string_view userId) override;

 private:
  template <typename Call>
  void Guarded(IAnalyticsModule& backend, std::string_view operation, Call call);

  std::vector<std::shared_ptr<IAnalyticsModule>> _backends;
  std::optional<AnalyticsEventBusBridge> _bridge;
  bool _isReady = false;
};

}  // namespace lorimend::services
