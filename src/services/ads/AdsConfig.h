#pragma once
// The authors' settings of the ads module: the ad unit of each format on each platform, and how the module reloads
// after a close or a failed load.

#include <string>

namespace lorimend::services {

struct AdsConfig {
  std::string interstitialAndroid;
  std::string interstitialIos;
  std::string rewardedAndroid;
  std::string rewardedIos;
  std::string bannerAndroid;
  std::string bannerIos;
  // Kept for the authors; nothing reads it.
  bool testMode = false;
  // Starts a new load of a format each time one of its ads closes.
  bool autoReloadOnClose = true;
  // Schedules a new load of a format after each failed load, without limit.
  bool retryLoadOnFail = true;
  float retryLoadDelaySeconds = 5;

  // The phone build runs on Android, so its ids are the ones used; the iOS ids stay in the settings for the authors.
  const std::string& GetInterstitialId() const { return interstitialAndroid; }
  const std::string& GetRewardedId() const { return rewardedAndroid; }
  const std::string& GetBannerId() const { return bannerAndroid; }

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("interstitialAndroid", interstitialAndroid);
    v("interstitialIos", interstitialIos);
    v("rewardedAndroid", rewardedAndroid);
    v("rewardedIos", rewardedIos);
    v("bannerAndroid", bannerAndroid);
    v("bannerIos", bannerIos);
    v("testMode", testMode);
    v("autoReloadOnClose", autoReloadOnClose);
    v("retryLoadOnFail", retryLoadOnFail);
    v("retryLoadDelaySeconds", retryLoadDelaySeconds);
  }
};

}  // namespace lorimend::services
