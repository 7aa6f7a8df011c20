/*
 * Holds one shared bridge in a function-local static, empty until a registration fills it, so the
 * order in which source files are initialised does not matter.
 */
#include "services/consent/ConsentBridgeRegistry.h"

#include <utility>

namespace lorimend::services {
namespace {

std::shared_ptr<IConsentPlatformBridge>& Slot() {
  static std::shared_ptr<IConsentPlatformBridge> slot;
  return slot;
}

}  // namespace

std::shared_ptr<IConsentPlatformBridge> ConsentBridgeRegistry::PlatformBridge() { return Slot(); }

void ConsentBridgeRegistry::RegisterPlatformBridge(std::shared_ptr<IConsentPlatformBridge> bridge) {
  Slot() = std::move(bridge);
}

}  // namespace lorimend::services
