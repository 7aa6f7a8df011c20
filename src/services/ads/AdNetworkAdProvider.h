#pragma once
// The ads module's adapter for the ad mediation network (vendors/AdNetwork.h): it starts the network with its key
// and the player's consent, and turns the network's interstitial, rewarded and banner signals into the ads module's
// callbacks.
//
// The start may wait a bounded time of real time for the player's data-protection answer. The network's own start
// is bounded too: the registry starts each module only once the one before is done, so a network that does not
// report its start within the limit must not hold up the purchases and the rest behind it. Its ads are then loaded,
// and the failed loads retried, until it answers.
//
// The consent flags follow the consent module for the whole session: every later change of consent, a withdrawal
// above all, reaches the network at once. Only Denied counts as a refusal; Unknown and every other status give
// consent with selling allowed. Main thread only, like the network's signals.

#include "services/ads/AdNetworkConfig.h"
#include "services/ads/IAdProvider.h"
#include "services/core/modules/IConsentModule.h"

#include "engine/core/Object.h"
#include "vendors/AdNetwork.h"

#include <memory>

namespace lorimend::services {

class AdNetworkAdProvider final : public IAdProvider, private Object {
 public:
  static constexpr std::string_view EMPTY_KEY_MESSAGE = "AdNetworkConfig.sdkKey is empty.";
  // Of real time; a network that starts at all starts well within it.
  static constexpr double START_LIMIT_SECONDS = 10;

  // An empty key is refused with std::logic_error. The consent module may be null; the network outlives the adapter.
  AdNetworkAdProvider(AdNetworkConfig config, std::shared_ptr<IConsentModule> consent, AdNetwork& network);
  ~AdNetworkAdProvider() override;
  AdNetworkAdProvider(const AdNetworkAdProvider&) = delete;
  AdNetworkAdProvider& operator=(const AdNetworkAdProvider&) = delete;

  // Ends once the network reports itself initialised, or once its start has taken START_LIMIT_SECONDS.
  Task<> InitializeAsync(IAdProviderCallbacks& callbacks) override;
  // The network's handlers stay attached: they end with the adapter.
  void Shutdown() override {}
  void LoadInterstitial(std::string_view adUnit) override { _network.LoadInterstitial(adUnit); }
  bool IsInterstitialReady(std::string_view adUnit) const override { return _network.IsInterstitialReady(adUnit); }
  void ShowInterstitial(std::string_view adUnit, std::string_view placement) override;
  void LoadRewarded(std::string_view adUnit) override { _network.LoadRewarded(adUnit); }
  bool IsRewardedReady(std::string_view adUnit) const override { return _network.IsRewardedReady(adUnit); }
  void ShowRewarded(std::string_view adUnit, std::string_view placement) override;
  void CreateBanner(std::string_view adUnit, BannerPosition position) override;
  void ShowBanner(std::string_view adUnit) override { _network.ShowBanner(adUnit); }
  void HideBanner(std::string_view adUnit) override { _network.HideBanner(adUnit); }

 private:
  Task<> Initialize();
  Task<> WaitForGdprDecision();
  void ApplyConsent();
  void AttachHandlers();

  AdNetworkConfig _config;
  std::shared_ptr<IConsentModule> _consent;
  AdNetwork& _network;
  IAdProviderCallbacks* _callbacks = nullptr;
  // Whether the rewarded ad being shown has granted its reward.
  bool _rewardGranted = false;
  bool _handlersAttached = false;
};

}  // namespace lorimend::services
