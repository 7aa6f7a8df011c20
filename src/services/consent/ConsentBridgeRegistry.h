#pragma once
// Where the consent platform's bridge announces itself when its code is part of the build; the consent module finds
// it here when it asks the platform. Empty in a build without the platform. Main thread only.

#include "services/consent/IConsentPlatformBridge.h"

#include <memory>

namespace lorimend::services {

class ConsentBridgeRegistry {
 public:
  ConsentBridgeRegistry() = delete;

  // The registered bridge, or null.
  static std::shared_ptr<IConsentPlatformBridge> PlatformBridge();
  // A later registration replaces the earlier one.
  static void RegisterPlatformBridge(std::shared_ptr<IConsentPlatformBridge> bridge);
};

}  // namespace lorimend::services
