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
#include "services/ads/AdNetworkAdProvider.h"
#include "services/ads/TarsidoAdsModule.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/TarsidoSDK.h"
#include "vendors/sandbox/SandboxAds.h"

#include <memory>
#include <optional>

namespace lorimend::testing {

class AdsFixture : public SaveFixture {
 protected:
  // The sandbox network's start-up and first loads.
  static constexpr double LOAD_SECONDS = 1;

  void TearDown() override {
    services::TarsidoSDK::Shutdown();
    SaveFixture::TearDown();
  }

  // The services are announced ready at the end unless told otherwise.
  UserDataManager& Start(CommonRemoteConfig config = {}, bool announceReady = true) {
    UserDataManager& save = Launch({.containers = true, .config = config});
    SceneManager::Get().Active()->Root().FindDescendant("Boot", true)->Add<IAPManager>();
    // The module's network must outlive it.
    module.reset();
    network.emplace(adSettings);
    services::AdsConfig units;
    units.interstitialAndroid = "unit-i";
    units.rewardedAndroid = "unit-r";
    units.bannerAndroid = "unit-b";
    services::AdNetworkConfig networkConfig;
    networkConfig.sdkKey = "sandbox-ad-network-key";
    module = std::make_shared<services::TarsidoAdsModule>(
        units, std::make_unique<services::AdNetworkAdProvider>(networkConfig, nullptr, *network));
    services::TarsidoSDK::Register(module);
    std::ignore = services::TarsidoSDK::InitializeAsync();
    frames.StepSeconds(LOAD_SECONDS);
    std::ignore = module->LoadRewardedAsync();
    frames.StepSeconds(LOAD_SECONDS);
    if (announceReady) services::TarsidoGame::NotifyReady();
    return save;
  }

  // Taps the centre of a button's rectangle, as a finger would.
  void Tap(const Button& button) {
    Vec2 centre = button.GetNode().WorldRect().Center();
    PointerInput::Tap({centre.x, SceneManager::Get().ScreenSize().y - centre.y});
    frames.Step(2);
  }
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
  std::optional<SandboxAds> network;
  std::shared_ptr<services::TarsidoAdsModule> module;
};

}  // namespace lorimend::testing
