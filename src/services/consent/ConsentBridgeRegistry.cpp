#include "services/consent/ConsentBridgeRegistry.h"

#include <utility>

namespace lorimend::services {
namespace {

std::shared_ptr<IUsercentricsBridge>& Slot() {
  static std::shared_ptr<IUsercentricsBridge> slot;
  return slot;
}

}  // namespace

std::shared_ptr<IUsercentricsBridge> ConsentBridgeRegistry::Usercentrics() { return Slot(); }

void ConsentBridgeRegistry::RegisterUsercentrics(std::shared_ptr<IUsercentricsBridge> bridge) {
  Slot() = std::move(bridge);
}

}  // namespace lorimend::services
