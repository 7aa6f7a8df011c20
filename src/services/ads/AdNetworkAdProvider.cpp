/*
 * Starts the ad network in a fixed order and then relays its signals to the ads module.
 * InitializeAsync keeps the callbacks and runs Initialize, which subscribes to consent changes,
 * may wait for the GDPR answer, passes on the consent flags and only then starts the network.
 * AttachHandlers is reached from three points of that start, and _handlersAttached lets just the
 * first one connect. Show and banner calls go straight to the network, and what becomes of them
 * returns through the connected handlers.
 */
#include "services/ads/AdNetworkAdProvider.h"

#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Wait.h"

#include <stdexcept>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = "Ads";

// The views own no text, so a Revenue has to be used up inside the handler whose impression it was
// made from.
struct Revenue {
  std::string_view network;
  double revenueUsd = 0;
  std::string_view creativeId;
};

// Without impression facts the network said nothing of who paid or for what.
Revenue RevenueOf(const std::optional<AdImpression>& impression) {
  // A payment without facts is still reported, with empty texts and 0 USD, so the receiver has to
  // cope with both.
  if (!impression) return {};
  return {impression->networkName, impression->revenueUsd, impression->creativeId};
}

}  // namespace

AdNetworkAdProvider::AdNetworkAdProvider(AdNetworkConfig config, std::shared_ptr<IConsentModule> consent,
                                         AdNetwork& network)
    : _config(std::move(config)), _consent(std::move(consent)), _network(network) {
  // Reads _config and not the parameter, which the initialiser list has already moved from.
  if (_config.sdkKey.empty()) throw std::logic_error(std::string(EMPTY_KEY_MESSAGE));
}

// The handlers call into the ads module, which may not be reached once the adapter is gone.
AdNetworkAdProvider::~AdNetworkAdProvider() { EndOwned(); }

Task<> AdNetworkAdProvider::InitializeAsync(IAdProviderCallbacks& callbacks) {
  // Must be set before Initialize runs, because AttachHandlers dereferences the pointer.
  _callbacks = &callbacks;
  return Run(Initialize());
}

Task<> AdNetworkAdProvider::Initialize() {
  // Connected before the wait below, so an answer that arrives during it also reaches the network.
  // Without a consent module there is nothing to follow.
  if (_consent) {
    // A later change, above all a withdrawal, must reach the network as well, not only the answer at its start.
    _consent->ConsentChanged().Connect(*this, [this] { ApplyConsent(); });
  }
  // The order matters: the flags are read after the wait and set before the network's Initialize,
  // so it starts with the player's answer when there is one.
  co_await WaitForGdprDecision();
  ApplyConsent();

  // A network started by an earlier adapter of this process announces its start no more.
  if (_network.IsInitialized()) {
    // The initialized handler below would never fire here, so the handlers are attached directly.
    // Key, logging and test devices are not set again on this path; the consent flags already
    // were.
    AttachHandlers();
    co_return;
  }
  // Captured by value in both lambdas: the handler completes one copy and the wait polls another.
  // The handler's copy also stays valid when the network starts only after the time limit, when
  // this coroutine has ended.
  Completion<> initialized;
  // Connected before Initialize is called, or a start announced inside that call would be missed.
  _network.initialized.Connect(*this, [this, initialized] {
    AttachHandlers();
    initialized.Complete();
  });
  if (_config.enableTestAds && !_config.testDeviceAdvertisingIds.empty()) {
    _network.SetTestDeviceAdvertisingIds(_config.testDeviceAdvertisingIds);
  }
  _network.SetSdkKey(_config.sdkKey);
  _network.SetVerboseLogging(_config.verboseLogging);
  _network.Initialize();
  // True means the start was seen in time, and the handler above has then attached everything
  // already.
  if (co_await Until([initialized] { return initialized.IsCompleted(); }, START_LIMIT_SECONDS)) co_return;
  TarsidoLog::Warn(TAG,
                   "The ad network has not reported its start after {} s — going on without it; ads load once it has.",
                   START_LIMIT_SECONDS);
  // From now on its refusals reach the ads module, which retries each failed load until the network answers.
  AttachHandlers();
}

Task<> AdNetworkAdProvider::WaitForGdprDecision() {
  // The null check has to come before GdprStatus is read. A status that is already decided skips
  // the wait.
  if (!_config.waitForGdprBeforeInit || !_consent || _consent->GdprStatus() != GdprStatus::Unknown) co_return;
  TarsidoLog::Info(TAG, "Waiting up to {} s for the GDPR decision before starting the ad network.",
                   _config.gdprWaitTimeoutSeconds);
  // The condition holds its own share of the consent module. The outcome is not looked at: if the
  // status is still Unknown after, say, 15 s, ApplyConsent runs with Unknown.
  co_await Until([consent = _consent] { return consent->GdprStatus() != GdprStatus::Unknown; },
                 static_cast<double>(_config.gdprWaitTimeoutSeconds));
}

void AdNetworkAdProvider::ApplyConsent() {
  // Denied gives consent false and do-not-sell true; Unknown, or no consent module at all, gives
  // false and true the other way round.
  bool refused = _consent && _consent->GdprStatus() == GdprStatus::Denied;
  _network.SetHasUserConsent(!refused);
  _network.SetDoNotSell(refused);
}

void AdNetworkAdProvider::ShowInterstitial(std::string_view adUnit, std::string_view placement) {
  _network.ShowInterstitial(adUnit, placement);
}

void AdNetworkAdProvider::ShowRewarded(std::string_view adUnit, std::string_view placement) {
  // Cleared before the network is called, so an earlier ad's reward cannot count for this one and
  // a reward reported inside the call is not wiped.
  _rewardGranted = false;
  _network.ShowRewarded(adUnit, placement);
}

void AdNetworkAdProvider::CreateBanner(std::string_view adUnit, BannerPosition position) {
  _network.CreateBanner(adUnit,
                        position == BannerPosition::Top ? BannerPlacement::TopCenter : BannerPlacement::BottomCenter);
}

void AdNetworkAdProvider::AttachHandlers() {
  // The network may announce its start more than once; each event must reach the module once.
  if (std::exchange(_handlersAttached, true)) return;
  // The handlers capture the object behind this reference, not the local name, so they stay valid
  // after the function returns for as long as the callbacks live.
  IAdProviderCallbacks& to = *_callbacks;
  FullscreenAdEvents& interstitial = _network.interstitial;
  interstitial.loaded.Connect(*this, [&to](const std::string& unit) { to.OnInterstitialLoaded(unit); });
  interstitial.loadFailed.Connect(*this, [&to](const std::string& unit, const AdError& error) {
    to.OnInterstitialLoadFailed(unit, AdErrorCodeText(error.code), error.message);
  });
  interstitial.displayed.Connect(*this, [&to](const std::string& unit) { to.OnInterstitialShown(unit); });
  interstitial.displayFailed.Connect(*this, [&to](const std::string& unit, const AdError& error) {
    to.OnInterstitialShowFailed(unit, AdErrorCodeText(error.code), error.message);
  });
  interstitial.hidden.Connect(*this, [&to](const std::string& unit) { to.OnInterstitialHidden(unit); });
  interstitial.clicked.Connect(*this, [&to](const std::string& unit) { to.OnInterstitialClicked(unit); });
  interstitial.revenuePaid.Connect(*this, [&to](const std::string& unit, const std::optional<AdImpression>& paid) {
    Revenue revenue = RevenueOf(paid);
    to.OnInterstitialRevenuePaid(unit, revenue.network, revenue.revenueUsd, revenue.creativeId);
  });

  FullscreenAdEvents& rewarded = _network.rewarded;
  rewarded.loaded.Connect(*this, [&to](const std::string& unit) { to.OnRewardedLoaded(unit); });
  rewarded.loadFailed.Connect(*this, [&to](const std::string& unit, const AdError& error) {
    to.OnRewardedLoadFailed(unit, AdErrorCodeText(error.code), error.message);
  });
  rewarded.displayed.Connect(*this, [&to](const std::string& unit) { to.OnRewardedShown(unit); });
  rewarded.displayFailed.Connect(*this, [&to](const std::string& unit, const AdError& error) {
    to.OnRewardedShowFailed(unit, AdErrorCodeText(error.code), error.message);
  });
  // The flag is read through this at the moment of closing: a reward received before the close
  // gives true, a close without one gives false.
  rewarded.hidden.Connect(*this, [this, &to](const std::string& unit) { to.OnRewardedHidden(unit, _rewardGranted); });
  rewarded.clicked.Connect(*this, [&to](const std::string& unit) { to.OnRewardedClicked(unit); });
  // The flag is set before the callback runs, so whatever the callback sets off already sees the
  // reward as granted.
  _network.rewardReceived.Connect(*this, [this, &to](const std::string& unit, const AdReward& reward) {
    _rewardGranted = true;
    to.OnRewardGranted(unit, reward.label, reward.amount);
  });
  rewarded.revenuePaid.Connect(*this, [&to](const std::string& unit, const std::optional<AdImpression>& paid) {
    Revenue revenue = RevenueOf(paid);
    to.OnRewardedRevenuePaid(unit, revenue.network, revenue.revenueUsd, revenue.creativeId);
  });
  _network.bannerRevenuePaid.Connect(*this, [&to](const std::string& unit, const std::optional<AdImpression>& paid) {
    Revenue revenue = RevenueOf(paid);
    to.OnBannerRevenuePaid(unit, revenue.network, revenue.revenueUsd, revenue.creativeId);
  });
}

}  // namespace lorimend::services
