#pragma once
// Makes analytics automatic: turns the ad and purchase payloads that the ads and purchase modules publish on the
// service bus into calls on the analytics fan-out. Consent payloads and subscription cancellations are not reported.
// Main thread only.

#include "services/core/events/EventBus.h"
#include "services/core/modules/IAnalyticsModule.h"

#include <vector>

namespace lorimend::services {

class AnalyticsEventBusBridge {
 public:
  // The target must outlive the subscriptions.
  explicit AnalyticsEventBusBridge(IAnalyticsModule& analytics) : _analytics(analytics) {}

  void Subscribe();
  // Ends every subscription; a second call does nothing.
  void Dispose();

 private:
  IAnalyticsModule& _analytics;
  std::vector<IEventBus::Subscription> _subs;
};

}  // namespace lorimend::services
