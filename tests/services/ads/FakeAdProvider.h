#pragma once
// An ad network that writes each call it receives into a trace, as "LoadRewarded unit-r" or "ShowInterstitial
// unit-i end", answers readiness from its flags, and can fail every load inside the call, as a network that is
// offline does. Tests give the module the network's other answers themselves.

#include "services/ads/IAdProvider.h"

#include "engine/core/Wait.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimend::services::testing {

class FakeAdProvider final : public IAdProvider {
 public:
  explicit FakeAdProvider(std::vector<std::string>& trace) : _trace(trace) {}

  Task<> InitializeAsync(IAdProviderCallbacks& receiver) override;
  void Shutdown() override;
  void LoadInterstitial(std::string_view adUnit) override;
  bool IsInterstitialReady(std::string_view adUnit) const override { return interstitialReady; }
  void ShowInterstitial(std::string_view adUnit, std::string_view placement) override;
  void LoadRewarded(std::string_view adUnit) override;
  bool IsRewardedReady(std::string_view adUnit) const override { return rewardedReady; }
  void ShowRewarded(std::string_view adUnit, std::string_view placement) override;
  void CreateBanner(std::string_view adUnit, BannerPosition position) override;
  void ShowBanner(std::string_view adUnit) override;
  void HideBanner(std::string_view adUnit) override;

  bool interstitialReady = true;
  bool rewardedReady = true;
  // Each load fails with "offline" before it returns.
  bool failLoadsAtOnce = false;
  // Initialisation fails with this once the gate, if any, opens.
  std::optional<std::string> initError;
  std::optional<Completion<>> initGate;
  IAdProviderCallbacks* callbacks = nullptr;

 private:
  Task<> Initialize();
  void Record(std::string call);

  std::vector<std::string>& _trace;
};

}  // namespace lorimend::services::testing
