/*
 * Plays an ad network with timers and simple screens instead of real ads. Initialize waits and
 * then opens the way for loads; a load waits and marks its ad unit ready; a show uses up that
 * readiness, puts up a card and reports through the events of its format until Close takes the
 * card down. Interstitial and rewarded ads share one screen and one showing flag, so only one of
 * them can be up at a time. Banners live apart from this, one node per ad unit, and only need the
 * network to be initialised when shown.
 */
#include "vendors/sandbox/SandboxAds.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "vendors/sandbox/SandboxScreens.h"

#include <cmath>
#include <tuple>

namespace lorimend {

namespace {

using namespace SandboxStyle;

constexpr const char* AD_SCREEN = "sandboxAdScreen";
constexpr const char* CREATIVE_ID = "sandbox-creative-1";
constexpr float ACCENT_LINE = 6;

}  // namespace

SandboxAds::SandboxAds(AdsSandboxSettings settings) : _settings(std::move(settings)) {}

SandboxAds::~SandboxAds() {
  if (_showing) SandboxScreens::Close(AD_SCREEN);
  for (auto& [adUnit, banner] : _banners) {
    if (banner) banner->Destroy();
  }
}

void SandboxAds::SetHasUserConsent(bool consent) {
  Log::Info("[Sandbox] Ads: user consent {}", consent);
  _hasUserConsent = consent;
}

void SandboxAds::SetDoNotSell(bool doNotSell) {
  Log::Info("[Sandbox] Ads: do not sell {}", doNotSell);
  _doNotSell = doNotSell;
}

void SandboxAds::SetTestDeviceAdvertisingIds(std::vector<std::string> ids) {
  Log::Info("[Sandbox] Ads: {} test devices", ids.size());
  _testDevices = std::move(ids);
}

void SandboxAds::Initialize() {
  // A second call during the delay would otherwise start a second task and emit initialized twice.
  // The failing paths below set no flag, so a call made before the key was set can be repeated
  // afterwards.
  if (_initialized || _initializing) return;
  if (_sdkKey.empty()) {
    Log::Error("[Sandbox] Ads: started without an SDK key; the network stays down");
    return;
  }
  if (_settings.failInitialization) {
    Log::Warning("[Sandbox] Ads: initialisation fails (sandbox setting); the network stays down");
    return;
  }
  _initializing = true;
  std::ignore = Run(StartAfterDelay());
}

Task<> SandboxAds::StartAfterDelay() {
  co_await RealSeconds(_settings.initializeSeconds);
  // Both flags change before the event goes out, so a handler that loads an ad straight away is
  // accepted.
  _initializing = false;
  _initialized = true;
  if (_verbose) Log::Info("[Sandbox] Ads: initialised");
  initialized.Emit();
}

void SandboxAds::Later(std::function<void()> report) { std::ignore = Run(AfterAFrame(std::move(report))); }

Task<> SandboxAds::AfterAFrame(std::function<void()> report) {
  co_await NextFrame();
  report();
}

void SandboxAds::Load(Format format, std::string adUnit) {
  if (!_initialized) {
    // The ad unit is captured by value because the report runs after this call has returned.
    Later([this, format, adUnit] {
      EventsOf(format).loadFailed.Emit(adUnit, AdError{static_cast<int>(AdErrorCode::NotReady), "Not initialised"});
    });
    return;
  }
  std::ignore = Run(LoadAfterDelay(format, std::move(adUnit)));
}

Task<> SandboxAds::LoadAfterDelay(Format format, std::string adUnit) {
  co_await RealSeconds(_settings.loadSeconds);
  // Checked after the wait, so a missing fill takes as long to report as a successful load.
  if (_settings.noFill) {
    EventsOf(format).loadFailed.Emit(adUnit,
                                     AdError{static_cast<int>(AdErrorCode::NoFill), "No fill (sandbox setting)"});
    co_return;
  }
  // Marked ready before the event, so a handler may show the ad at once. Readiness is a set:
  // loading a unit twice emits loaded twice but gives one show.
  ReadyOf(format).insert(adUnit);
  EventsOf(format).loaded.Emit(adUnit);
}

bool SandboxAds::IsInterstitialReady(std::string_view adUnit) const {
  // This set has no transparent comparator, so the lookup needs a std::string; the banner map has
  // one and takes the view directly.
  return !_showing && _readyInterstitials.contains(std::string(adUnit));
}

bool SandboxAds::IsRewardedReady(std::string_view adUnit) const {
  return !_showing && _readyRewarded.contains(std::string(adUnit));
}

// Claims the screen for one ad. The order of the tests matters: while another ad is up, the loaded
// one is left ready, whereas the erase in the second test uses it up. A show that fails by the
// setting has therefore spent its ad, and the unit must be loaded again.
bool SandboxAds::BeginShow(Format format, const std::string& adUnit) {
  std::optional<AdError> error;
  if (_showing) {
    error = AdError{static_cast<int>(AdErrorCode::AlreadyShowing), "Another ad is showing"};
  } else if (ReadyOf(format).erase(adUnit) == 0) {
    error = AdError{static_cast<int>(AdErrorCode::NotReady), "No ad loaded"};
  } else if (_settings.failShow) {
    error = AdError{static_cast<int>(AdErrorCode::DisplayFailed), "Show fails (sandbox setting)"};
  }
  if (error) {
    Later([this, format, adUnit, failure = *error] { EventsOf(format).displayFailed.Emit(adUnit, failure); });
    return false;
  }
  _showing = true;
  return true;
}

void SandboxAds::ShowInterstitial(std::string_view adUnitView, std::string_view placement) {
  // The button handlers outlive this call, so they capture an owned copy; the caller's view may be
  // gone by the time of a click.
  std::string adUnit(adUnitView);
  if (!BeginShow(Format::Interstitial, adUnit)) return;
  SandboxCard card(AD_SCREEN, "Interstitial ad");
  card.Text("body", "A full-screen ad from the sandbox network. Nothing here is real.");
  card.FormattedText("placement", "Placement: {0}", {placement.empty() ? std::string_view("none") : placement});
  card.SecondaryButton("adLearnMoreButton", "Visit the advertiser").Clicked.Connect(*this, [this, adUnit] {
    interstitial.clicked.Emit(adUnit);
  });
  card.PrimaryButton("adCloseButton", "Close").Clicked.Connect(*this, [this, adUnit] {
    Close(Format::Interstitial, adUnit);
  });
  card.Finish();
  interstitial.displayed.Emit(adUnit);
  interstitial.revenuePaid.Emit(adUnit, Impression(adUnit));
}

void SandboxAds::ShowRewarded(std::string_view adUnitView, std::string_view placement) {
  std::string adUnit(adUnitView);
  if (!BeginShow(Format::Rewarded, adUnit)) return;
  // Cleared for each ad, or a reward earned earlier would still count for this one when it closes.
  _rewardEarned = false;
  SandboxCard card(AD_SCREEN, "Rewarded ad");
  card.Text("body", "Watch to the end to earn your reward. Closing early earns nothing.");
  Node& progress = card.ProgressBar("rewardProgress");
  Label& countdown = card.Text("countdown", "", ACCENT);
  card.SecondaryButton("adLearnMoreButton", "Visit the advertiser").Clicked.Connect(*this, [this, adUnit] {
    rewarded.clicked.Emit(adUnit);
  });
  card.PrimaryButton("adCloseButton", "Close").Clicked.Connect(*this, [this, adUnit] {
    Close(Format::Rewarded, adUnit);
  });
  card.Finish();
  rewarded.displayed.Emit(adUnit);
  rewarded.revenuePaid.Emit(adUnit, Impression(adUnit));
  // The handle is kept so that Close can stop the countdown. The label and the bar are passed as
  // Ref and tested on each use.
  _rewardTimer = Run(CountDownReward(adUnit, countdown, progress));
}

Task<> SandboxAds::CountDownReward(std::string adUnit, Ref<Label> countdown, Ref<Node> progress) {
  // The time left is measured against a fixed end on the real clock, so uneven frames add no
  // error. With rewardSeconds at 5 and 1.2 s gone, left is 3.8: the text shows 4 and the bar
  // stands at 0.24. A setting of 0 skips the loop, and with it the division, and earns the reward
  // at once.
  double earnedAt = Clock::Get().RealSeconds() + _settings.rewardSeconds;
  for (double left = _settings.rewardSeconds; left > 0; left = earnedAt - Clock::Get().RealSeconds()) {
    if (countdown) SandboxScreens::ShowText(*countdown, "Reward in {0} s", {static_cast<int>(std::ceil(left))});
    if (progress) SandboxCard::ShowProgress(*progress, static_cast<float>(1 - left / _settings.rewardSeconds));
    co_await NextFrame();
  }
  if (countdown) SandboxScreens::ShowText(*countdown, "Reward earned");
  if (progress) SandboxCard::ShowProgress(*progress, 1);
  // The ad stays on screen after this; it goes when its close button is clicked, so the reward is
  // reported before hidden.
  _rewardEarned = true;
  rewardReceived.Emit(adUnit, AdReward{_settings.rewardLabel, _settings.rewardAmount});
}

void SandboxAds::Close(Format format, const std::string& adUnit) {
  // A second click on the close button ends here, so hidden is emitted once per ad.
  if (!_showing) return;
  // The timer stops first, so a closed ad can no longer pay its reward. The showing flag is
  // cleared before hidden is emitted, which lets a handler show the next loaded ad directly.
  _rewardTimer.Stop();
  _showing = false;
  SandboxScreens::Close(AD_SCREEN);
  if (format == Format::Rewarded && !_rewardEarned) Log::Info("[Sandbox] Ads: rewarded ad closed before its reward");
  EventsOf(format).hidden.Emit(adUnit);
}

AdImpression SandboxAds::Impression(std::string_view adUnit) const {
  return AdImpression{_settings.networkName, _settings.revenueUsd, CREATIVE_ID};
}

void SandboxAds::CreateBanner(std::string_view adUnit, BannerPlacement placement) {
  // The index operator adds an empty entry for a new unit. For a known one the old node is
  // destroyed first, so a unit has one banner at most.
  Ref<Node>& slot = _banners[std::string(adUnit)];
  if (slot) slot->Destroy();
  bool top = placement == BannerPlacement::TopCenter;
  Node& layer = SandboxScreens::Layer();
  Node& banner = layer.AddChild("sandboxBanner", false);
  slot = banner;
  // Clear of the notch above or the gesture bar below.
  Insets safe = layer.Get<Canvas>()->SafeArea();
  // Both anchors share one edge and the pivot lies on it. A top inset of 40 moves a top banner to
  // -40, a bottom inset of 20 lifts a bottom one to 20.
  banner.SetAnchors({0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f});
  banner.SetPivot({0.5f, top ? 1.f : 0.f});
  banner.SetSizeDelta({0, BANNER_HEIGHT});
  banner.SetAnchoredPosition({0, top ? -safe.top : safe.bottom});
  banner.Add<Image>().SetColor(SURFACE);
  Node& line = banner.AddChild("accentLine");
  // The line sits on the side facing the screen's middle: the lower edge of a top banner, the
  // upper edge of a bottom one.
  line.SetAnchors({0, top ? 0.f : 1.f}, {1, top ? 0.f : 1.f});
  line.SetSizeDelta({0, ACCENT_LINE});
  line.Add<Image>().SetColor(ACCENT);
  Node& text = banner.AddChild("text");
  text.Stretch({4 * GRID, 4 * GRID, 0, 0});
  auto& label = text.Add<Label>();
  SandboxScreens::ShowText(label, "SANDBOX  ·  Banner ad");
  label.SetFontSize(BODY_SIZE);
  label.SetColor(TEXT);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
}

void SandboxAds::ShowBanner(std::string_view adUnit) {
  auto found = _banners.find(adUnit);
  // An unknown unit and a banner whose node is gone both give null here.
  Node* banner = found == _banners.end() ? nullptr : found->second.Get();
  if (!banner) {
    Log::Warning("[Sandbox] Ads: banner {} shown before it was created", adUnit);
    return;
  }
  if (!_initialized) {
    Log::Warning("[Sandbox] Ads: banner {} not shown, as the network has not started", adUnit);
    return;
  }
  // Showing a visible banner again earns nothing; hiding and then showing it reports a new
  // impression.
  if (banner->ActiveSelf()) return;
  banner->SetActive(true);
  bannerRevenuePaid.Emit(std::string(adUnit), Impression(adUnit));
}

void SandboxAds::HideBanner(std::string_view adUnit) {
  auto found = _banners.find(adUnit);
  if (found != _banners.end() && found->second) found->second->SetActive(false);
}

}  // namespace lorimend
