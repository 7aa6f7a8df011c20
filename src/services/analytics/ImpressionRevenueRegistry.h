#pragma once
// Where an ad-network adapter may hand over a bridge that reports ad impression revenue to the game-metrics service
// by itself; the game-metrics analytics backend then subscribes it and stops sending impression revenue of its own.
// The slot lives for the whole process; shutting the modules down leaves it as it is.

#include "services/analytics/IImpressionRevenueBridge.h"

#include <memory>
#include <utility>

namespace lorimend::services {

class ImpressionRevenueRegistry {
 public:
  ImpressionRevenueRegistry() = delete;

  // Null when none was handed over.
  static std::shared_ptr<IImpressionRevenueBridge> AdNetwork() { return Slot(); }
  // Replaces any bridge handed over earlier; null empties the slot.
  static void RegisterAdNetwork(std::shared_ptr<IImpressionRevenueBridge> bridge) { Slot() = std::move(bridge); }

 private:
  static std::shared_ptr<IImpressionRevenueBridge>& Slot() {
    static std::shared_ptr<IImpressionRevenueBridge> slot;
    return slot;
  }
};

}  // namespace lorimend::services
