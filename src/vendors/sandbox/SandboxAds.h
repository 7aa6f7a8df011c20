#pragma once
// The ad network of the sandbox: interstitials with a "Close" button, rewarded ads that earn their reward after a
// few seconds of watching (closed sooner, none), and a banner along the bottom of the screen. An ad is ready once
// loaded and until shown; while one is on screen, none counts as ready.

#include "engine/core/Object.h"
#include "vendors/AdNetwork.h"
#include "vendors/sandbox/SandboxSettings.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace lorimend {

class Label;
class Node;

class SandboxAds final : public AdNetwork, public Object {
 public:
  explicit SandboxAds(AdsSandboxSettings settings);
  // Takes its screens down, which would otherwise hold the input with nobody to answer their buttons.
  ~SandboxAds() override;

  void SetHasUserConsent(bool consent) override;
  void SetDoNotSell(bool doNotSell) override;
  void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) override;
  void SetSdkKey(std::string key) override { _sdkKey = std::move(key); }
  void SetVerboseLogging(bool verbose) override { _verbose = verbose; }
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }

  void LoadInterstitial(std::string_view adUnit) override { Load(Format::Interstitial, std::string(adUnit)); }
  bool IsInterstitialReady(std::string_view adUnit) const override;
  void ShowInterstitial(std::string_view adUnit, std::string_view placement) override;

  void LoadRewarded(std::string_view adUnit) override { Load(Format::Rewarded, std::string(adUnit)); }
  bool IsRewardedReady(std::string_view adUnit) const override;
  void ShowRewarded(std::string_view adUnit, std::string_view placement) override;

  void CreateBanner(std::string_view adUnit, BannerPlacement placement) override;
  void ShowBanner(std::string_view adUnit) override;
  void HideBanner(std::string_view adUnit) override;

  bool IsShowing() const { return _showing; }
  // The consent flags as last set; none before the first call.
  std::optional<bool> HasUserConsent() const { return _hasUserConsent; }
  std::optional<bool> DoNotSell() const { return _doNotSell; }
  const std::vector<std::string>& TestDevices() const { return _testDevices; }

 private:
  enum class Format { Interstitial, Rewarded };

  // Failures are reported a frame later, never inside the call that asked, as the real network does.
  void Later(std::function<void()> report);
  static Task<> AfterAFrame(std::function<void()> report);
  void Load(Format format, std::string adUnit);
  Task<> LoadAfterDelay(Format format, std::string adUnit);
  Task<> StartAfterDelay();
  FullscreenAdEvents& EventsOf(Format format) { return format == Format::Interstitial ? interstitial : rewarded; }
  std::set<std::string>& ReadyOf(Format format) {
    return format == Format::Interstitial ? _readyInterstitials : _readyRewarded;
  }
  // False, with the failure reported, when the ad cannot be shown.
  bool BeginShow(Format format, const std::string& adUnit);
  Task<> CountDownReward(std::string adUnit, Ref<Label> countdown, Ref<Node> progress);
  void Close(Format format, const std::string& adUnit);
  AdImpression Impression(std::string_view adUnit) const;

  AdsSandboxSettings _settings;
  std::string _sdkKey;
  std::optional<bool> _hasUserConsent;
  std::optional<bool> _doNotSell;
  std::vector<std::string> _testDevices;
  bool _verbose = false;
  bool _initialized = false;
  bool _initializing = false;
  bool _showing = false;
  bool _rewardEarned = false;
  TaskHandle _rewardTimer;
  std::set<std::string> _readyInterstitials;
  std::set<std::string> _readyRewarded;
  std::map<std::string, Ref<Node>, std::less<>> _banners;
};

}  // namespace lorimend
