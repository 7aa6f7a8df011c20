#pragma once
// Analytics events, revenue and user properties; in this program the fan-out over the analytics backends, each of
// which is an analytics module too.

#include "services/core/events/EventPayloads.h"
#include "services/core/modules/ITarsidoModule.h"
#include "services/core/modules/ParameterMap.h"

#include <string>
#include <string_view>

namespace lorimend::services {

class IAnalyticsModule : public virtual ITarsidoModule {
 public:
  virtual void LogEvent(std::string_view name, const ParameterMap& parameters) = 0;
  // Logs only to the backend whose module name is moduleName.
  virtual void LogEventTo(std::string_view moduleName, std::string_view name, const ParameterMap& parameters) = 0;
  virtual void LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) = 0;
  virtual void LogAdImpression(const AdImpressionEvent& adImpression) = 0;
  virtual void LogPurchase(const IapPurchasedEvent& purchase) = 0;
  virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
};

}  // namespace lorimend::services
