#pragma once
// Hooks the progression-analytics backend to the ad network's reports of impression revenue.

namespace lorimend::services {

class IImpressionRevenueBridge {
 public:
  virtual ~IImpressionRevenueBridge() = default;
  virtual void SubscribeMaxImpressions() = 0;
};

}  // namespace lorimend::services
