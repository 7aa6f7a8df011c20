#pragma once
// Where an ad-network adapter may hand over a bridge that reports ad impression revenue to the game-metrics service
// by itself; the game-metrics analytics backend then subscribes it and stops sending impression revenue of its own.
// The slot lives for the whole process; shutting the modules down leaves it as it is.

#include "services/analytics/IGameAnalyticsIlrdBridge.h"

#include <memory>
#include <utility>

namespace lorimend::services {

class ImpressionRevenueRegistry {
 public:
  ImpressionRevenueRegistry() = delete;

  // Null when none was handed over.
  static std::shared_ptr<IGameAnalyticsIlrdBridge> Max() { return Slot(); }
  // Replaces any bridge handed over earlier; null empties the slot.
  static void RegisterMax(std::shared_ptr<IGameAnalyticsIlrdBridge> bridge) { Slot() = std::move(bridge); }

 private:
  static std::shared_ptr<IGameAnalyticsIlrdBridge>& Slot() {
    static std::shared_ptr<IGameAnalyticsIlrdBridge> slot;
    return slot;
  }
};

}  // namespace lorimend::services
