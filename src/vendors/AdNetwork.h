#pragma once
// The client of the ad mediation service: interstitial, rewarded and banner ads by ad unit id. The service is told
// the player's consent, given its key and started; it announces its own readiness and every step of each ad's life
// through the signals below, on the main thread.

#include "engine/core/Signal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

enum class AdErrorCode { Unspecified = 1, NoFill, NetworkError, NotReady, AlreadyShowing, DisplayFailed };

// The code's name, or its number for a code without one.
std::string AdErrorCodeText(int code);

struct AdError {
  int code = static_cast<int>(AdErrorCode::Unspecified);
  std::string message;
};

// What the service knows about one impression.
struct AdImpression {
  std::string networkName;
  double revenueUsd = 0;
  std::string creativeId;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

enum class BannerPlacement { TopCenter, BottomCenter };

// The life of one full-screen format, each signal naming the ad unit.
struct FullscreenAdEvents {
  Signal<const std::string&> loaded;
  Signal<const std::string&, const AdError&> loadFailed;
  Signal<const std::string&> displayed;
  Signal<const std::string&, const AdError&> displayFailed;
  Signal<const std::string&> hidden;
  Signal<const std::string&> clicked;
  // No impression when the service could not say what was shown.
  Signal<const std::string&, const std::optional<AdImpression>&> revenuePaid;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // ---- The consent flags may change at any time, before the start or after it, and hold until changed again.
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  // ---- Before start.
  virtual void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) = 0;
  virtual void SetSdkKey(std::string key) = 0;
  virtual void SetVerboseLogging(bool verbose) = 0;
  // Starts the service; initialized fires once it can load ads.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void LoadInterstitial(std::string_view adUnit) = 0;
  virtual bool IsInterstitialReady(std::string_view adUnit) const = 0;
  virtual void ShowInterstitial(std::string_view adUnit, std::string_view placement) = 0;

  virtual void LoadRewarded(std::string_view adUnit) = 0;
  virtual bool IsRewardedReady(std::string_view adUnit) const = 0;
  virtual void ShowRewarded(std::string_view adUnit, std::string_view placement) = 0;

  virtual void CreateBanner(std::string_view adUnit, BannerPlacement placement) = 0;
  virtual void ShowBanner(std::string_view adUnit) = 0;
  virtual void HideBanner(std::string_view adUnit) = 0;

  Signal<> initialized;
  FullscreenAdEvents interstitial;
  FullscreenAdEvents rewarded;
  // Fires before the rewarded ad's hidden, when it was watched long enough.
  Signal<const std::string&, const AdReward&> rewardReceived;
  Signal<const std::string&, const std::optional<AdImpression>&> bannerRevenuePaid;
};

}  // namespace lorimend
