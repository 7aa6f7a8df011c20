#pragma once
// The registry's install-attribution module (module name "UA"): starts the attribution service once its link
// handler is in place, forwards attribution events and revenue, reports the bus's ad and purchase payloads through
// its event mapper, and turns the links the service resolves into DeepLinkData for one handler. A link resolved
// before any handler is held, only the newest, until a handler is registered.
//
// Made with std::make_shared: the service reaches the module through a weak reference, so a link resolved after the
// module is gone is dropped. Main thread only.

#include "services/analytics/AnalyticsConsentBridge.h"
#include "services/attribution/AttributionConfig.h"
#include "services/attribution/AttributionEventMapper.h"
#include "services/core/modules/IConsentModule.h"
#include "services/core/modules/IUaModule.h"

#include "vendors/Attribution.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class AttributionModule final : public IUaModule, public std::enable_shared_from_this<AttributionModule> {
 public:
  static constexpr std::string_view NAME = "UA";

  // Refuses settings without a key or secret with std::logic_error. The consent module is kept for iOS builds.
  AttributionModule(AttributionConfig config, std::shared_ptr<IConsentModule> consent);

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // A frame later: the link handler, then the service's start, then the event mapper. Fails when the service is not
  // part of the build.
  Task<> InitializeAsync() override;
  // The service keeps running and keeps this module as its link handler; links resolved afterwards are held again.
  void Shutdown() override;

  void LogEvent(std::string_view eventName, const ParameterMap& parameters) override;
  // Sent whatever the revenue gate says.
  void LogRevenueEvent(std::string_view eventName, double amountUsd, const ParameterMap& parameters) override;
  void SetCustomerUserId(std::string_view userId) override;
  // A held link goes to the new handler at once, inside this call, and a handler that throws then throws here; an
  // empty handler discards the held link.
  void RegisterDeepLinkHandler(DeepLinkHandler handler) override;
  // Conversion values are managed on iOS only.
  void UpdateSkanConversionValue(int, SkanCoarseValue, bool) override {}

  // A link the service resolved: its parameters and passthrough text decoded into DeepLinkData, then handed on or
  // held. A failure here, the handler's too, is logged and the link is lost.
  void OnLinkResolved(const ResolvedLink& link);

 private:
  AttributionConfig _config;
  std::shared_ptr<IConsentModule> _consent;
  AttributionEventMapper _mapper;
  // The player's consent also holds for attribution: without it the service tracks nothing.
  std::optional<AnalyticsConsentBridge> _consentBridge;
  DeepLinkHandler _deepLinkHandler;
  std::optional<DeepLinkData> _pendingDeepLink;
  bool _isReady = false;
};

}  // namespace lorimend::services
