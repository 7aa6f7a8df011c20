#pragma once
// Reports the ad and purchase payloads of the service bus to the attribution service in its standard event
// vocabulary: trials, checkouts, purchase revenue with the store's order, renewals, ad revenue and ad steps, and the
// first paid purchase of the install once. Main thread only.

#include "services/core/events/EventBus.h"

#include <vector>

namespace lorimend::services {

class AttributionEventMapper {
 public:
  void Subscribe();
  // Ends every subscription; a second call does nothing.
  void Dispose();

 private:
  std::vector<IEventBus::Subscription> _subs;
};

}  // namespace lorimend::services
