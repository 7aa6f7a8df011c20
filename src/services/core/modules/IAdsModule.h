#pragma once
// Interstitial, rewarded and banner advertisements, with loads and shows that can be awaited.

#include "services/core/modules/ITarsidoModule.h"
#include "services/core/modules/ModuleEnums.h"

#include <string>

namespace lorimend::services {

class IAdsModule : public virtual ITarsidoModule {
 public:
  // Ends when the load ends, either way.
  virtual Task<> LoadInterstitialAsync() = 0;
  virtual bool IsInterstitialReady() const = 0;
  // True once the ad was shown and closed, false when it was not shown.
  virtual Task<bool> ShowInterstitialAsync(std::string placement) = 0;
  virtual Task<> LoadRewardedAsync() = 0;
  virtual bool IsRewardedReady() const = 0;
  // Whether the reward was granted.
  virtual Task<bool> ShowRewardedAsync(std::string placement) = 0;
  // Creates the banner at that position.
  virtual Task<> LoadBannerAsync(BannerPosition position) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

}  // namespace lorimend::services
