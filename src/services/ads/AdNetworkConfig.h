#pragma once
// The settings of the ad-network adapter: the network's key, its logging, whether its start waits for the player's
// data-protection answer, and the devices that get test ads. Shipped in assets/settings/adnetwork.json.

#include <cstdint>
#include <string>
#include <vector>

namespace lorimend::services {

struct AdNetworkConfig {
  // A deployment setting; the adapter refuses to start without one.
  std::string sdkKey;
  bool verboseLogging = true;
  bool waitForGdprBeforeInit = false;
  // Of real time, which runs on while the game is paused.
  int32_t gdprWaitTimeoutSeconds = 15;
  bool enableTestAds = false;
  std::vector<std::string> testDeviceAdvertisingIds;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("sdkKey", sdkKey);
    v("verboseLogging", verboseLogging);
    v("waitForGdprBeforeInit", waitForGdprBeforeInit);
    v("gdprWaitTimeoutSeconds", gdprWaitTimeoutSeconds);
    v("enableTestAds", enableTestAds);
    v("testDeviceAdvertisingIds", testDeviceAdvertisingIds);
  }
};

}  // namespace lorimend::services
