#pragma once
// The consent module's bridge to the consent-management platform (vendors/ConsentPlatform.h): it starts the
// platform, shows its banner (first layer) or its settings screen (second layer), and turns the player's answer into
// one data-protection status with the list of per-service consents. One granted service is enough for Granted.
//
// Every request ends with a definite status rather than an error: NotRequired where the platform is missing or does
// not serve the device, Unknown where nothing is configured or the platform fails. The status is reported once
// through the update callback, just before the request completes with it. There is no time-out: a banner that the
// player never dismisses leaves its request pending. Stateless between requests; main thread only.

#include "services/consent/IConsentPlatformBridge.h"

namespace lorimend::services {

class ConsentPlatformBridge final : public IConsentPlatformBridge {
 public:
  // Puts a bridge into ConsentBridgeRegistry; the program calls it once its code is loaded, before the first scene.
  static void Register();

  // The banner when the platform says consent must be collected, else the stored answer.
  Task<GdprStatus> RequestAsync(std::string settingsId, UpdateCallback onUpdate, bool verboseLogging,
                                ConsentBannerLayout layout) override;
  // The settings screen, after starting the platform when it has not started yet.
  Task<GdprStatus> ShowSettingsAsync(std::string settingsId, UpdateCallback onUpdate, bool verboseLogging,
                                     ConsentBannerLayout layout) override;
};

}  // namespace lorimend::services
