/*
 * Declares the two halves of one conversation: the ads module commands an IAdProvider, and the
 * provider reports back through IAdProviderCallbacks. InitializeAsync comes first, because it
 * hands over the object that receives the reports.
 */
#pragma once
// The ad network under the ads module. Its calls start work and return at once; what becomes of each load and show
// comes back through the callbacks, which the ads module implements.

#include "services/core/modules/ModuleEnums.h"

#include "engine/core/Task.h"

#include <string>
#include <string_view>

namespace lorimend::services {

// The ads module ends an awaited load at the loaded or load-failed report, and an awaited show at
// the show-failed or hidden report. The shown, clicked, reward and revenue reports only publish
// events, so they cannot stand in for those.
class IAdProviderCallbacks {
 public:
  virtual ~IAdProviderCallbacks() = default;

  virtual void OnInterstitialLoaded(std::string_view adUnit) = 0;
  virtual void OnInterstitialLoadFailed(std::string_view adUnit, std::string_view code, std::string_view message) = 0;
  virtual void OnInterstitialShown(std::string_view adUnit) = 0;
  virtual void OnInterstitialShowFailed(std::string_view adUnit, std::string_view code, std::string_view message) = 0;
  virtual void OnInterstitialHidden(std::string_view adUnit) = 0;
  virtual void OnInterstitialClicked(std::string_view adUnit) = 0;
  // The network and creative texts may be empty and the revenue 0, when the provider had no
  // impression facts.
  virtual void OnInterstitialRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                                         std::string_view creativeId) = 0;
  virtual void OnRewardedLoaded(std::string_view adUnit) = 0;
  virtual void OnRewardedLoadFailed(std::string_view adUnit, std::string_view code, std::string_view message) = 0;
  virtual void OnRewardedShown(std::string_view adUnit) = 0;
  virtual void OnRewardedShowFailed(std::string_view adUnit, std::string_view code, std::string_view message) = 0;
  // The flag becomes the answer of the awaited show, so the provider must have settled it by the
  // time the ad closes.
  virtual void OnRewardedHidden(std::string_view adUnit, bool rewardGranted) = 0;
  virtual void OnRewardedClicked(std::string_view adUnit) = 0;
  virtual void OnRewardGranted(std::string_view adUnit, std::string_view label, int amount) = 0;
  virtual void OnRewardedRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                                     std::string_view creativeId) = 0;
  virtual void OnBannerRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                                   std::string_view creativeId) = 0;
};

class IAdProvider {
 public:
  virtual ~IAdProvider() = default;

  // The callbacks outlive the provider: the ads module owns it.
  virtual Task<> InitializeAsync(IAdProviderCallbacks& callbacks) = 0;
  virtual void Shutdown() = 0;
  virtual void LoadInterstitial(std::string_view adUnit) = 0;
  // Must accept an empty ad unit: the ads module asks for readiness before it checks the id.
  virtual bool IsInterstitialReady(std::string_view adUnit) const = 0;
  virtual void ShowInterstitial(std::string_view adUnit, std::string_view placement) = 0;
  virtual void LoadRewarded(std::string_view adUnit) = 0;
  virtual bool IsRewardedReady(std::string_view adUnit) const = 0;
  virtual void ShowRewarded(std::string_view adUnit, std::string_view placement) = 0;
  // The ads module calls this before it first shows or hides the banner, and not again once the
  // call has succeeded.
  virtual void CreateBanner(std::string_view adUnit, BannerPosition position) = 0;
  virtual void ShowBanner(std::string_view adUnit) = 0;
  virtual void HideBanner(std::string_view adUnit) = 0;
};

}  // namespace lorimend::services
