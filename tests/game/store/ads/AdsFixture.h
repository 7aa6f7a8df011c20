#pragma once
// A launch of the game's state with the real ads module over the sandbox ad
// network, the services announced ready, the configuration holder and the
// purchase manager in place: what the banner and the side offers need around
// them.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "game/state/SaveFixture.h"
#include "game/store/purchase/IAPManager.h"
#include "services/bootstrap/TarsidoGame.h"
#include "testing/SandboxAdsModule.h"

namespace lorimend::testing {

class AdsFixture : public SaveFixture {
 protected:
  // The sandbox network's start-up and first loads.
  static constexpr double LOAD_SECONDS = SandboxAdsModule::LOAD_SECONDS;

  void TearDown() override {
    services::TarsidoSDK::Shutdown();
    SaveFixture::TearDown();
  }

  // The services are announced ready at the end unless told otherwise.
  UserDataManager& Start(CommonRemoteConfig config = {}, bool announceReady = true) {
    UserDataManager& save = Launch({.containers = true, .config = config});
    SceneManager::Get().Active()->Root().FindDescendant("Boot", true)->Add<IAPManager>();
    ads.Start(frames, {.interstitial = true, .rewarded = true, .banner = true}, SandboxFirstAd::Rewarded, adSettings);
    if (announceReady) services::TarsidoGame::NotifyReady();
    return save;
  }

  void Tap(const Button& button) { TapButton(frames, button); }
  bool TapNamed(std::string_view name) {
    Button* found = Button::Find(name);
    if (found) Tap(*found);
    return found != nullptr;
  }
  // The sandbox banner along the bottom, shown or not.
  static bool BannerOnScreen() {
    Node* banner = SceneManager::Get().FindNode("sandboxBanner", true);
    return banner && banner->ActiveInHierarchy();
  }

  // Read by each Start.
  AdsSandboxSettings adSettings;
  SandboxAdsModule ads;
};

}  // namespace lorimend::testing
