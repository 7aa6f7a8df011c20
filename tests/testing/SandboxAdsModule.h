#pragma once
// The game's ads module over the sandbox's ad network, registered and started as the service bootstrap starts it,
// with the kinds of ad a test asks for loaded; and the finger that closes the sandbox ad on screen. A fixture that
// tears the scene down shuts the registry down first.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "services/ads/AdNetworkAdProvider.h"
#include "services/ads/TarsidoAdsModule.h"
#include "services/core/TarsidoSDK.h"
#include "testing/SteppedFrames.h"
#include "vendors/sandbox/SandboxAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace lorimend::testing {

// The ad units the module is configured with.
struct SandboxAdUnits {
  bool interstitial = false;
  bool rewarded = false;
  bool banner = false;
};

// The ad loaded as soon as the module has started.
enum class SandboxFirstAd { Interstitial, Rewarded };

class SandboxAdsModule {
 public:
  // The network's start-up, and each first load.
  static constexpr double LOAD_SECONDS = 1;

  services::TarsidoAdsModule& Start(SteppedFrames& frames, SandboxAdUnits kinds, SandboxFirstAd first,
                                    const AdsSandboxSettings& settings = {}) {
    // A module from an earlier start goes before the network it uses.
    module.reset();
    network.emplace(settings);
    services::AdsConfig units;
    if (kinds.interstitial) units.interstitialAndroid = "unit-i";
    if (kinds.rewarded) units.rewardedAndroid = "unit-r";
    if (kinds.banner) units.bannerAndroid = "unit-b";
    services::AdNetworkConfig networkConfig;
    networkConfig.sdkKey = "sandbox-ad-network-key";
    module = std::make_shared<services::TarsidoAdsModule>(
        units, std::make_unique<services::AdNetworkAdProvider>(networkConfig, nullptr, *network));
    services::TarsidoSDK::Register(module);
    std::ignore = services::TarsidoSDK::InitializeAsync();
    frames.StepSeconds(LOAD_SECONDS);
    if (first == SandboxFirstAd::Interstitial) {
      std::ignore = module->LoadInterstitialAsync();
    } else {
      std::ignore = module->LoadRewardedAsync();
    }
    frames.StepSeconds(LOAD_SECONDS);
    return *module;
  }

  std::optional<SandboxAds> network;
  std::shared_ptr<services::TarsidoAdsModule> module;
};

// Taps the centre of a button's rectangle, as a finger would.
inline void TapButton(SteppedFrames& frames, const Button& button) {
  const Vec2 centre = button.GetNode().WorldRect().Center();
  PointerInput::Tap({centre.x, SceneManager::Get().ScreenSize().y - centre.y});
  frames.Step(2);
}

inline bool SandboxAdOnScreen() { return Button::Find("adCloseButton") != nullptr; }

// Closes the sandbox ad on screen with a tap on its close button; a test without one fails.
inline void CloseSandboxAd(SteppedFrames& frames) {
  Button* close = Button::Find("adCloseButton");
  ASSERT_TRUE(close) << "no ad on screen";
  TapButton(frames, *close);
}

}  // namespace lorimend::testing
