#pragma once
// The service module through which every advertisement of the game passes: rewarded ads, the chapter-end
// interstitial and the bottom banner. It turns the ad network's fire-and-forget calls into loads and shows that can be
// awaited, reloads after failed loads, closes and failed shows, and reports each step of an ad's life on the service
// modules' event bus, where analytics, attribution and the player statistics pick it up.
//
// A load ends when the network answers, either way; whether an ad came of it is read from the readiness. A show
// answers false when the format is not ready, has no ad unit or fails; an interstitial answers true once it closed,
// a rewarded ad whether its reward was granted when it closed. A format without an ad unit never reaches the network,
// which would crash on one, apart from the readiness question. Main thread only, like the network's callbacks.

#include "services/ads/AdsConfig.h"
#include "services/ads/IAdProvider.h"
#include "services/core/modules/IAdsModule.h"

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Wait.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

// Owns the tasks it hands out and its retries: when it goes, they stop, and so do their awaiters.
class TarsidoAdsModule final : public IAdsModule, public IAdProviderCallbacks, private Object {
 public:
  static constexpr std::string_view MODULE_NAME = "Ads";
  static constexpr std::string_view EMPTY_AD_UNIT_CODE = "empty_ad_unit_id";
  static constexpr std::string_view EMPTY_AD_UNIT_MESSAGE = "Ad unit ID is empty in AdsConfig";
  // Banner revenue carries this placement; banners have no shows of their own.
  static constexpr std::string_view BANNER_PLACEMENT = "banner";

  // Without an adapter: std::invalid_argument naming "provider".
  TarsidoAdsModule(AdsConfig config, std::unique_ptr<IAdProvider> provider);
  ~TarsidoAdsModule() override;
  TarsidoAdsModule(const TarsidoAdsModule&) = delete;
  TarsidoAdsModule& operator=(const TarsidoAdsModule&) = delete;

  std::string ModuleName() const override { return std::string(MODULE_NAME); }
  // True once the adapter has initialised, until Shutdown. No operation waits for it.
  bool IsReady() const override { return _isReady; }
  // Fails when the adapter's initialisation fails.
  Task<> InitializeAsync() override;
  // Stops the scheduled retries and the module's own reloads, and shuts the adapter down. Shows in flight are left
  // waiting for the adapter.
  void Shutdown() override;

  // A load asked for while one of the format is in flight also ends with that one.
  Task<> LoadInterstitialAsync() override;
  bool IsInterstitialReady() const override;
  // One show of a format at a time: another while one is in flight answers false and leaves the one on screen alone.
  Task<bool> ShowInterstitialAsync(std::string placement) override;
  Task<> LoadRewardedAsync() override;
  bool IsRewardedReady() const override;
  Task<bool> ShowRewardedAsync(std::string placement) override;
  // Creates the banner at the position the first time; later calls, with any position, change nothing. Already
  // complete when returned.
  Task<> LoadBannerAsync(BannerPosition position) override;
  // Creates the banner at the bottom when it was never loaded.
  void ShowBanner() override;
  void HideBanner() override;

  // The adapter's reports.
  void OnInterstitialLoaded(std::string_view adUnit) override;
  void OnInterstitialLoadFailed(std::string_view adUnit, std::string_view code, std::string_view message) override;
  void OnInterstitialShown(std::string_view adUnit) override;
  void OnInterstitialShowFailed(std::string_view adUnit, std::string_view code, std::string_view message) override;
  void OnInterstitialHidden(std::string_view adUnit) override;
  void OnInterstitialClicked(std::string_view adUnit) override;
  void OnInterstitialRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                                 std::string_view creativeId) override;
  void OnRewardedLoaded(std::string_view adUnit) override;
  void OnRewardedLoadFailed(std::string_view adUnit, std::string_view code, std::string_view message) override;
  void OnRewardedShown(std::string_view adUnit) override;
  void OnRewardedShowFailed(std::string_view adUnit, std::string_view code, std::string_view message) override;
  void OnRewardedHidden(std::string_view adUnit, bool rewardGranted) override;
  void OnRewardedClicked(std::string_view adUnit) override;
  void OnRewardGranted(std::string_view adUnit, std::string_view label, int amount) override;
  void OnRewardedRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                             std::string_view creativeId) override;
  void OnBannerRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                           std::string_view creativeId) override;

 private:
  // What the module keeps of one full-screen format. Completions stay after they complete, so a late duplicate
  // report completes nothing further.
  struct FullScreen {
    explicit FullScreen(AdFormat ofFormat) : format(ofFormat) {}
    AdFormat format;
    std::optional<Completion<>> load;
    std::optional<Completion<bool>> show;
    // Of the last show; reports of the format carry it, empty before the first show.
    std::string placement;
    Task<> retry;
  };

  FullScreen& Of(AdFormat format);
  const std::string& ConfiguredId(AdFormat format) const;
  bool AdapterReady(AdFormat format) const;
  Task<> Load(FullScreen& slot);
  Task<bool> Show(FullScreen& slot, std::string placement);
  void LoadEnded(FullScreen& slot);
  void LoadFailed(FullScreen& slot, std::string_view adUnit, std::string_view code, std::string_view message);
  void ShowFailed(FullScreen& slot, std::string_view adUnit, std::string_view code, std::string_view message);
  void Closed(FullScreen& slot, std::string_view adUnit, bool result);
  // The module's own reloads stop with Shutdown.
  void Reload(FullScreen& slot);
  // One retry waits per format at a time.
  void ScheduleRetry(FullScreen& slot);
  Task<> RetryLoad(AdFormat format);
  void CreateBanner(const std::string& id, BannerPosition position);

  AdsConfig _config;
  std::unique_ptr<IAdProvider> _provider;
  FullScreen _interstitial{AdFormat::Interstitial};
  FullScreen _rewarded{AdFormat::Rewarded};
  bool _bannerCreated = false;
  bool _shutdown = false;
  bool _isReady = false;
};

}  // namespace lorimend::services
