#pragma once
// The ad network of a build without one: it initialises at once, never has an ad ready and never calls back, so the
// ads module reports ready and every show answers false.

#include "services/ads/IAdProvider.h"

namespace lorimend::services {

class NullAdProvider final : public IAdProvider {
 public:
  Task<> InitializeAsync(IAdProviderCallbacks& callbacks) override;
  void Shutdown() override;
  void LoadInterstitial(std::string_view adUnit) override;
  bool IsInterstitialReady(std::string_view adUnit) const override;
  void ShowInterstitial(std::string_view adUnit, std::string_view placement) override;
  void LoadRewarded(std::string_view adUnit) override;
  bool IsRewardedReady(std::string_view adUnit) const override;
  void ShowRewarded(std::string_view adUnit, std::string_view placement) override;
  void CreateBanner(std::string_view adUnit, BannerPosition position) override;
  void ShowBanner(std::string_view adUnit) override;
  void HideBanner(std::string_view adUnit) override;
};

}  // namespace lorimend::services
