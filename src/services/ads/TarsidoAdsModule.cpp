/*
 * Joins awaited loads and shows to the reports that end them. Load and Show put a Completion into
 * the slot of their format, call the provider and return a task on it; the provider's later report
 * finds the same slot, completes it and publishes events. Closes and failures also lead to the
 * next load, either at once through Reload or after a delay through ScheduleRetry. Code that
 * awaits may resume inside Complete and call back in, so the order of reading the slot, publishing
 * and completing matters throughout. The banner has no slot, only a flag that it was created.
 */
#include "services/ads/TarsidoAdsModule.h"

#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/logging/TarsidoLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace lorimend::services {
namespace {

// Load, Show and LoadBannerAsync are plain functions, not coroutines, so their checks and provider
// calls happen in the call itself. This and the next helper give them a task to return when there
// is nothing to wait for.
Task<> Finished() { co_return; }
Task<bool> Answered(bool value) { co_return value; }
// Takes the Completion by value, so the waiting coroutine keeps its own copy when the slot is
// given a new one.
Task<> Awaited(Completion<> completion) { co_await completion; }
Task<bool> Awaited(Completion<bool> completion) { co_return co_await completion; }

// The adapter's class name without its namespaces, for the log.
std::string TypeName(const IAdProvider& provider) {
  // typeid on a reference to a polymorphic type names the object's real class, not IAdProvider.
  const char* mangled = typeid(provider).name();
  int status = 0;
  // With a null output buffer __cxa_demangle allocates the result with malloc, so it has to be
  // released with free and not delete.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  // A failed demangling leaves a null pointer, so the mangled name is logged instead.
  std::string_view name = status == 0 ? demangled.get() : mangled;
  // In "lorimend::services::NullAdProvider" the last "::" is at 18, so the text from 20 on,
  // "NullAdProvider", remains. It is copied into a string because the view points into a buffer
  // freed on return.
  auto scope = name.rfind("::");
  return std::string(scope == std::string_view::npos ? name : name.substr(scope + 2));
}

void LogMissingId(AdFormat format) {
  TarsidoLog::Error(TarsidoAdsModule::MODULE_NAME,
                    "{} ad unit ID is empty in AdsConfig — skipping to avoid a native SDK crash. Fill in the "
                    "platform-specific ad unit ID.",
                    NameOf(format));
}

template <typename T>
void Publish(T payload) {
  TarsidoSDK::EventBus().Publish(std::move(payload));
}

// Copies the views into strings, so the event does not depend on text that belongs to the
// reporting call.
AdFailedEvent Failure(std::string_view adUnit, AdFormat format, std::string placement, std::string_view code,
                      std::string_view message) {
  return {std::string(adUnit), format, std::move(placement), std::string(code), std::string(message)};
}

}  // namespace

TarsidoAdsModule::TarsidoAdsModule(AdsConfig config, std::unique_ptr<IAdProvider> provider)
    : _config(std::move(config)), _provider(std::move(provider)) {
  // Tests the member, as the parameter has already been moved from.
  if (!_provider) throw std::invalid_argument("provider");
}

// Before the adapter goes, which nothing may reach after.
TarsidoAdsModule::~TarsidoAdsModule() { EndOwned(); }

Task<> TarsidoAdsModule::InitializeAsync() {
  co_await _provider->InitializeAsync(*this);
  // Reached only when the adapter's initialisation did not throw; otherwise the module stays not
  // ready and the error goes to the awaiter.
  _isReady = true;
  TarsidoLog::Info(MODULE_NAME, "Ads initialized via {}.", TypeName(*_provider));
}

void TarsidoAdsModule::Shutdown() {
  // Set before the adapter is shut down, so a report it makes meanwhile starts neither a reload
  // nor a retry.
  _shutdown = true;
  // The flag alone would not stop a retry that is already waiting: RetryLoad calls Load without
  // looking at it.
  _interstitial.retry.Stop();
  _rewarded.retry.Stop();
  _provider->Shutdown();
  _isReady = false;
}

// Loads and shows

Task<> TarsidoAdsModule::LoadInterstitialAsync() { return Load(_interstitial); }
Task<> TarsidoAdsModule::LoadRewardedAsync() { return Load(_rewarded); }
bool TarsidoAdsModule::IsInterstitialReady() const { return AdapterReady(AdFormat::Interstitial); }
bool TarsidoAdsModule::IsRewardedReady() const { return AdapterReady(AdFormat::Rewarded); }

Task<bool> TarsidoAdsModule::ShowInterstitialAsync(std::string placement) {
  return Show(_interstitial, std::move(placement));
}

Task<bool> TarsidoAdsModule::ShowRewardedAsync(std::string placement) { return Show(_rewarded, std::move(placement)); }

// Every format but Interstitial gets the rewarded slot, so this must not be asked for Banner.
// AdapterReady splits the formats in the same way.
TarsidoAdsModule::FullScreen& TarsidoAdsModule::Of(AdFormat format) {
  return format == AdFormat::Interstitial ? _interstitial : _rewarded;
}

const std::string& TarsidoAdsModule::ConfiguredId(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial:
      return _config.GetInterstitialId();
    case AdFormat::Rewarded:
      return _config.GetRewardedId();
    case AdFormat::Banner:
      return _config.GetBannerId();
  }
  throw std::invalid_argument("format");
}

bool TarsidoAdsModule::AdapterReady(AdFormat format) const {
  const std::string& id = ConfiguredId(format);
  return format == AdFormat::Interstitial ? _provider->IsInterstitialReady(id) : _provider->IsRewardedReady(id);
}

Task<> TarsidoAdsModule::Load(FullScreen& slot) {
  const std::string& id = ConfiguredId(slot.format);
  // Ends the load at once, with a failure event but no retry, since a later attempt would meet the
  // same empty id. The slot's Completion is left as it was.
  if (id.empty()) {
    LogMissingId(slot.format);
    Publish(Failure(id, slot.format, slot.placement, EMPTY_AD_UNIT_CODE, EMPTY_AD_UNIT_MESSAGE));
    return Finished();
  }
  // Replacing a load in flight would leave its caller waiting for good.
  if (!slot.load || slot.load->IsCompleted()) slot.load.emplace();
  // Held before the adapter is called, as it may answer inside the call.
  Completion<> loaded = *slot.load;
  // The adapter is asked again even when a load is in flight. Both callers then share one
  // Completion, and the first report ends both waits.
  if (slot.format == AdFormat::Interstitial)
    _provider->LoadInterstitial(id);
  else
    _provider->LoadRewarded(id);
  return Run(Awaited(std::move(loaded)));
}

Task<bool> TarsidoAdsModule::Show(FullScreen& slot, std::string placement) {
  // Shows refused here or below answer false without publishing an event; only a failure reported
  // by the adapter publishes one.
  if (!AdapterReady(slot.format)) return Answered(false);
  const std::string& id = ConfiguredId(slot.format);
  if (id.empty()) {
    LogMissingId(slot.format);
    return Answered(false);
  }
  // A finished show stays in the slot, so its presence alone does not mean one is running. The
  // check comes before the placement is stored, so the reports of the ad on screen keep their own.
  if (slot.show && !slot.show->IsCompleted()) return Answered(false);
  slot.placement = std::move(placement);
  slot.show.emplace();
  // Copied before the adapter is called: should it report a failure inside the call, the resumed
  // caller may start a new show and replace the slot's Completion.
  Completion<bool> shown = *slot.show;
  if (slot.format == AdFormat::Interstitial)
    _provider->ShowInterstitial(id, slot.placement);
  else
    _provider->ShowRewarded(id, slot.placement);
  return Run(Awaited(std::move(shown)));
}

// Serves success and failure alike. A report that comes before any load was asked for finds the
// slot empty and is ignored.
void TarsidoAdsModule::LoadEnded(FullScreen& slot) {
  if (slot.load) slot.load->Complete();
}

void TarsidoAdsModule::LoadFailed(FullScreen& slot, std::string_view adUnit, std::string_view code,
                                  std::string_view message) {
  // Copied before LoadEnded, which may resume a caller that starts a show and so replaces the
  // placement.
  std::string placement = slot.placement;
  LoadEnded(slot);
  Publish(Failure(adUnit, slot.format, std::move(placement), code, message));
  // Comes after LoadEnded, so the finished load no longer counts as in flight when the retry
  // begins its own.
  if (_config.retryLoadOnFail) ScheduleRetry(slot);
}

void TarsidoAdsModule::ShowFailed(FullScreen& slot, std::string_view adUnit, std::string_view code,
                                  std::string_view message) {
  // Read first: the caller resumes inside Complete and may start another show.
  std::string placement = slot.placement;
  if (slot.show) slot.show->Complete(false);
  Publish(Failure(adUnit, slot.format, std::move(placement), code, message));
  // A network that spent its ad on the failed show has nothing left to show until it loads again.
  if (!AdapterReady(slot.format)) Reload(slot);
}

// The event goes out before Complete, while the slot still holds the closed ad's placement. The
// reload comes last: if the resumed caller has already begun a load, this one joins its
// Completion.
void TarsidoAdsModule::Closed(FullScreen& slot, std::string_view adUnit, bool result) {
  Publish(AdClosedEvent{std::string(adUnit), slot.format, slot.placement});
  if (slot.show) slot.show->Complete(result);
  if (_config.autoReloadOnClose) Reload(slot);
}

void TarsidoAdsModule::Reload(FullScreen& slot) {
  // The task is dropped because nobody waits for it. The adapter has been asked by then, and its
  // report still reaches the slot.
  if (!_shutdown) static_cast<void>(Load(slot));
}

void TarsidoAdsModule::ScheduleRetry(FullScreen& slot) {
  // A second failure during the delay keeps the waiting retry, and so its original time, instead
  // of starting the delay over.
  if (_shutdown || slot.retry.IsRunning()) return;
  // Kept in the slot so that Shutdown can stop it during its delay.
  slot.retry = Run(RetryLoad(slot.format));
}

Task<> TarsidoAdsModule::RetryLoad(AdFormat format) {
  // With a delay of 5 s, a load that fails at 0 s is tried again at 5 s; if that one fails at 6 s,
  // the next comes at 11 s. The delay does not grow.
  co_await Seconds(_config.retryLoadDelaySeconds);
  FullScreen& slot = Of(format);
  // The wait is over, so a failure of this load schedules the next attempt.
  slot.retry.Reset();
  static_cast<void>(Load(slot));
}

// Banner

Task<> TarsidoAdsModule::LoadBannerAsync(BannerPosition position) {
  const std::string& id = _config.GetBannerId();
  if (id.empty())
    LogMissingId(AdFormat::Banner);
  else if (!_bannerCreated)
    CreateBanner(id, position);
  // The task does not stand for a loaded banner: the adapter's callbacks have no report for that.
  return Finished();
}

void TarsidoAdsModule::ShowBanner() {
  const std::string& id = _config.GetBannerId();
  if (id.empty()) {
    LogMissingId(AdFormat::Banner);
    return;
  }
  if (!_bannerCreated) CreateBanner(id, BannerPosition::Bottom);
  _provider->ShowBanner(id);
}

void TarsidoAdsModule::HideBanner() {
  // Hiding a banner that was never created does nothing, and does not keep a later ShowBanner from
  // showing it.
  if (_bannerCreated) _provider->HideBanner(_config.GetBannerId());
}

void TarsidoAdsModule::CreateBanner(const std::string& id, BannerPosition position) {
  _provider->CreateBanner(id, position);
  // Set only after the call, so a creation that throws is tried again next time.
  _bannerCreated = true;
}

// The adapter's reports

void TarsidoAdsModule::OnInterstitialLoaded(std::string_view) { LoadEnded(_interstitial); }

void TarsidoAdsModule::OnInterstitialLoadFailed(std::string_view adUnit, std::string_view code,
                                                std::string_view message) {
  LoadFailed(_interstitial, adUnit, code, message);
}

void TarsidoAdsModule::OnInterstitialShown(std::string_view adUnit) {
  Publish(AdShownEvent{std::string(adUnit), AdFormat::Interstitial, _interstitial.placement});
}

void TarsidoAdsModule::OnInterstitialShowFailed(std::string_view adUnit, std::string_view code,
                                                std::string_view message) {
  ShowFailed(_interstitial, adUnit, code, message);
}

// Any close counts as a successful show here, as an interstitial has no reward to wait for.
void TarsidoAdsModule::OnInterstitialHidden(std::string_view adUnit) { Closed(_interstitial, adUnit, true); }

void TarsidoAdsModule::OnInterstitialClicked(std::string_view adUnit) {
  Publish(AdClickedEvent{std::string(adUnit), AdFormat::Interstitial, _interstitial.placement});
}

// The report carries no placement of its own, so the one of the format's last show is used.
void TarsidoAdsModule::OnInterstitialRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                                                 std::string_view creativeId) {
  Publish(AdImpressionEvent{std::string(adUnit), AdFormat::Interstitial, std::string(network), revenueUsd,
                            _interstitial.placement, std::string(creativeId)});
}

void TarsidoAdsModule::OnRewardedLoaded(std::string_view) { LoadEnded(_rewarded); }

void TarsidoAdsModule::OnRewardedLoadFailed(std::string_view adUnit, std::string_view code, std::string_view message) {
  LoadFailed(_rewarded, adUnit, code, message);
}

void TarsidoAdsModule::OnRewardedShown(std::string_view adUnit) {
  Publish(AdShownEvent{std::string(adUnit), AdFormat::Rewarded, _rewarded.placement});
}

void TarsidoAdsModule::OnRewardedShowFailed(std::string_view adUnit, std::string_view code, std::string_view message) {
  ShowFailed(_rewarded, adUnit, code, message);
}

void TarsidoAdsModule::OnRewardedHidden(std::string_view adUnit, bool rewardGranted) {
  Closed(_rewarded, adUnit, rewardGranted);
}

void TarsidoAdsModule::OnRewardedClicked(std::string_view adUnit) {
  Publish(AdClickedEvent{std::string(adUnit), AdFormat::Rewarded, _rewarded.placement});
}

// Only publishes; the awaited show goes on until OnRewardedHidden. A reward granted while the ad
// is open is therefore announced before its AdClosedEvent and before the caller resumes.
void TarsidoAdsModule::OnRewardGranted(std::string_view adUnit, std::string_view label, int amount) {
  Publish(AdRewardedEvent{std::string(adUnit), _rewarded.placement, std::string(label), amount});
}

void TarsidoAdsModule::OnRewardedRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                                             std::string_view creativeId) {
  Publish(AdImpressionEvent{std::string(adUnit), AdFormat::Rewarded, std::string(network), revenueUsd,
                            _rewarded.placement, std::string(creativeId)});
}

// There is no slot to take a placement from, so the fixed one is used.
void TarsidoAdsModule::OnBannerRevenuePaid(std::string_view adUnit, std::string_view network, double revenueUsd,
                                           std::string_view creativeId) {
  Publish(AdImpressionEvent{std::string(adUnit), AdFormat::Banner, std::string(network), revenueUsd,
                            std::string(BANNER_PLACEMENT), std::string(creativeId)});
}

}  // namespace lorimend::services
