#pragma once
// Hooks the progression-analytics backend to the ad network's reports of impression revenue.

namespace lorimend::services {

class IGameAnalyticsIlrdBridge {
 public:
  virtual ~IGameAnalyticsIlrdBridge() = default;
  virtual void SubscribeMaxImpressions() = 0;
};

}  // namespace lorimend::services
