#pragma once
// How an ad impression and a purchase read as analytics calls, the same for the fan-out and for every backend.

#include "services/core/events/EventPayloads.h"
#include "services/core/modules/IAnalyticsModule.h"

namespace lorimend::services {

class AnalyticsEventMapping {
 public:
  AnalyticsEventMapping() = delete;

  // Revenue from the source "ad_impression", with the format, network, placement and creative.
  static void LogAdImpression(IAnalyticsModule& module, const AdImpressionEvent& e);
  // A free trial is the event "iap_trial_start" and reports no revenue; anything else is revenue from "subscribe"
  // or "purchase".
  static void LogPurchase(IAnalyticsModule& module, const IapPurchasedEvent& e);
};

}  // namespace lorimend::services
