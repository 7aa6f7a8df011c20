/*
 * Creates the eight sandbox services and puts each into the process-wide slot of the interface it
 * serves, with its own part of the settings.
 */
#include "vendors/sandbox/Sandbox.h"

#include "vendors/Vendors.h"
#include "vendors/sandbox/SandboxAds.h"
#include "vendors/sandbox/SandboxAnalytics.h"
#include "vendors/sandbox/SandboxAttribution.h"
#include "vendors/sandbox/SandboxConsent.h"
#include "vendors/sandbox/SandboxRemoteConfig.h"
#include "vendors/sandbox/SandboxStore.h"

namespace lorimend {

// Installing again replaces the client in each slot and releases the slot's share of the former
// one, so a raw pointer taken from Get must not be kept across a second call.
void Sandbox::Install(const SandboxSettings& settings) {
  Vendor<AdNetwork>::Install(std::make_shared<SandboxAds>(settings.ads));
  Vendor<AppStore>::Install(std::make_shared<SandboxStore>(settings.store));
  Vendor<ConsentPlatform>::Install(std::make_shared<SandboxConsent>(settings.consent));
  Vendor<AppEvents>::Install(std::make_shared<SandboxAppEvents>(settings.appEvents));
  Vendor<ProductAnalytics>::Install(std::make_shared<SandboxProductAnalytics>(settings.productAnalytics));
  Vendor<GameMetrics>::Install(std::make_shared<SandboxGameMetrics>(settings.gameMetrics));
  Vendor<Attribution>::Install(std::make_shared<SandboxAttribution>(settings.attribution));
  Vendor<RemoteConfigService>::Install(std::make_shared<SandboxRemoteConfig>(settings.remoteConfig));
}

}  // namespace lorimend
