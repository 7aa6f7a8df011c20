#pragma once
// The client of the attribution service: events, revenue and the links it resolves (install and deferred links),
// which it hands to one link handler on the main thread. The service starts only when told, so the handler can be
// in place first.

#include "vendors/AppStore.h"
#include "vendors/EventParameters.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lorimend {

struct ResolvedLink {
  std::string url;
  std::string passthrough;
  bool isDeferred = false;
  std::map<std::string, std::string> urlParameters;
};

struct AdRevenueReport {
  std::string adPlatform;
  std::string currency;
  double revenue = 0;
  std::string networkName;
  std::string adUnitId;
  std::string adType;
  std::string placementName;
};

class Attribution {
 public:
  virtual ~Attribution() = default;

  virtual void SetLinkHandler(std::function<void(const ResolvedLink&)> handler) = 0;
  virtual void Start() = 0;
  virtual void Event(std::string_view name, EventParameters attributes = {}) = 0;
  virtual void CustomRevenue(std::string_view name, std::string_view currency, double amount,
                             EventParameters attributes = {}) = 0;
  virtual void InAppPurchase(std::string_view name, const StoreOrder& order, EventParameters attributes = {}) = 0;
  virtual void AdRevenue(const AdRevenueReport& report) = 0;
  virtual void SetCustomUserId(std::string_view id) = 0;
  // While off, the service tracks nothing and drops what it holds; it keeps the answer across launches, so events
  // sent before the next launch's answer are dropped too.
  virtual void SetTrackingAllowed(bool allowed) = 0;
};

}  // namespace lorimend
