/*
 * Routes the game's calls for ads, configuration, consent, purchases, progression, identity and
 * events to the modules held by TarsidoSDK. An operation fetches its module into a local pointer,
 * tests it, and then either calls it or answers the fallback. Calls that return a task go through
 * KeepingAlive, or through Completed when the slot is empty, so the caller gets a task to await in
 * both cases. Reports may go to several modules, with each slot tested separately, so a missing
 * one does not stop the rest. The only state kept here is FacadeState: the ready flag and signal,
 * the catalog and a parked deep-link handler.
 */
#include "services/bootstrap/TarsidoGame.h"

#include "services/core/TarsidoSDK.h"
#include "services/core/logging/TarsidoLog.h"
#include "services/core/schema/TarsidoEvents.h"

#include "engine/core/Format.h"

#include <exception>
#include <memory>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view LOG_MODULE = "TarsidoGame";
constexpr std::string_view IAP_NOT_INITIALIZED = "iap-not-initialized";
constexpr std::string_view FACEBOOK_BACKEND = "Facebook";
// Sent only by Events::Subscribe for a free trial, and only to the backend named above;
// attribution gets its own start-trial event for the same call.
constexpr std::string_view FACEBOOK_START_TRIAL_EVENT = "fb_mobile_start_trial";
constexpr std::string_view UNNAMED_LEVEL_PREFIX = "level_";
// A minimum width, not a limit: level 7 becomes "level_007", level 42 "level_042" and level 1234
// "level_1234".
constexpr int UNNAMED_LEVEL_DIGITS = 3;

// One instance serves the whole process, reached through State(). It has no lock, which is why the
// callers must stay on one thread.
struct FacadeState {
  bool isReady = false;
  Signal<> onReady;
  std::optional<IapCatalog> catalog;
  // A deep-link handler registered before the attribution module exists, kept for it: the game registers its
  // handler early, and a link that opened the app must not be lost.
  IUaModule::DeepLinkHandler parkedDeepLinkHandler;
  // Stored here because the connection has to outlive the call that makes it; a later registration
  // without a module replaces it.
  ScopedConnection parkedUntilUa;
};

// Built on first use, so code that runs during static initialization can already register a
// handler or read the flag.
FacadeState& State() {
  static FacadeState state;
  return state;
}

// Hands a parked deep-link handler to the attribution module once there is one.
void HandOverParkedDeepLinkHandler() {
  auto& parked = State().parkedDeepLinkHandler;
  // Several paths lead here (the registration signal, NotifyReady and HandOverDeepLinkHandler), so
  // finding nothing parked is the normal case for all but the first.
  if (!parked) return;
  // The exchange empties the parked slot before the module's method is entered, so the same
  // handler is not handed over twice, even if that call leads back here. With no module the
  // exchange does not run and the handler stays parked.
  if (auto ua = TarsidoSDK::Ua()) ua->RegisterDeepLinkHandler(std::exchange(parked, nullptr));
}

// Lets a function that is not itself a coroutine return a ready answer as a task. The value is
// taken by value, so it lives in the coroutine's own frame and not in the caller's.
template <typename T>
Task<T> Completed(T value) {
  co_return value;
}

Task<> Completed() { co_return; }

// Holds the module while its task runs.
template <typename T, typename Module>
Task<T> KeepingAlive(std::shared_ptr<Module> module, Task<T> task) {
  // Both parameters are taken by value and so belong to this coroutine's frame. The shared pointer
  // is therefore still held while the awaited task is suspended, even if the registry has dropped
  // its own.
  co_return co_await task;
}

// The more specialised overload, picked for tasks that carry no value.
template <typename Module>
Task<> KeepingAlive(std::shared_ptr<Module> module, Task<> task) {
  co_await task;
}

// Only a missing name is replaced. A name that is present but empty is passed on as an empty
// string.
std::string LevelNameOrDefault(int level, std::optional<std::string_view> levelName) {
  if (levelName) return std::string(*levelName);
  return std::string(UNNAMED_LEVEL_PREFIX) + PaddedText(level, UNNAMED_LEVEL_DIGITS);
}

}  // namespace

bool TarsidoGame::IsReady() { return State().isReady; }

// The handler is copied into the connected lambda, so the caller's function object may go away.
// The handler lives as long as the connection, which the caller has to keep.
ScopedConnection TarsidoGame::OnReady(const std::function<void()>& handler) {
  // Readiness is announced only once, so one failing handler must not keep it from the others.
  return State().onReady.Connect([handler] {
    try {
      // An empty std::function throws std::bad_function_call here and ends up in the same log line
      // as any other failure.
      handler();
    } catch (...) {
      TarsidoLog::Error(LOG_MODULE, "OnReady subscriber threw: {}", DescribeError(std::current_exception()));
    }
  });
}

void TarsidoGame::NotifyReady() {
  // Done before the ready signal, so subscribers run with the deep-link handler already passed on
  // if there is an attribution module. It also stands before the early return, so a repeated call
  // still hands over a handler parked since, without announcing readiness again.
  HandOverParkedDeepLinkHandler();
  auto& state = State();
  if (state.isReady) return;
  // Set before the signal is raised: a subscriber that asks IsReady gets true, and one that calls
  // NotifyReady again returns early instead of raising the signal a second time.
  state.isReady = true;
  state.onReady.Emit();
}

// Ads

bool TarsidoGame::Ads::IsInterstitialReady() {
  auto ads = TarsidoSDK::Ads();
  return ads && ads->IsInterstitialReady();
}

bool TarsidoGame::Ads::IsRewardedReady() {
  auto ads = TarsidoSDK::Ads();
  return ads && ads->IsRewardedReady();
}

Task<bool> TarsidoGame::Ads::ShowInterstitialAsync(std::string placement) {
  auto ads = TarsidoSDK::Ads();
  if (!ads) return Completed(false);
  // Started in a statement of its own, because the next line moves the pointer away. Within a
  // single call the order in which arguments are evaluated is not fixed, so the pointer could
  // already be empty when it is used. The other task-returning operations follow the same order.
  Task<bool> shown = ads->ShowInterstitialAsync(std::move(placement));
  return KeepingAlive(std::move(ads), std::move(shown));
}

Task<bool> TarsidoGame::Ads::ShowRewardedAsync(std::string placement) {
  auto ads = TarsidoSDK::Ads();
  if (!ads) return Completed(false);
  Task<bool> rewarded = ads->ShowRewardedAsync(std::move(placement));
  return KeepingAlive(std::move(ads), std::move(rewarded));
}

void TarsidoGame::Ads::ShowBanner(BannerPosition) {
  if (auto ads = TarsidoSDK::Ads()) ads->ShowBanner();
}

void TarsidoGame::Ads::HideBanner() {
  if (auto ads = TarsidoSDK::Ads()) ads->HideBanner();
}

Task<> TarsidoGame::Ads::LoadInterstitialAsync() {
  auto ads = TarsidoSDK::Ads();
  // The task completes without a value, so a caller awaiting it cannot tell a missing module from
  // a finished load; ask IsInterstitialReady afterwards.
  if (!ads) return Completed();
  Task<> loaded = ads->LoadInterstitialAsync();
  return KeepingAlive(std::move(ads), std::move(loaded));
}

Task<> TarsidoGame::Ads::LoadRewardedAsync() {
  auto ads = TarsidoSDK::Ads();
  if (!ads) return Completed();
  Task<> loaded = ads->LoadRewardedAsync();
  return KeepingAlive(std::move(ads), std::move(loaded));
}

Task<> TarsidoGame::Ads::LoadBannerAsync(BannerPosition position) {
  auto ads = TarsidoSDK::Ads();
  if (!ads) return Completed();
  Task<> loaded = ads->LoadBannerAsync(position);
  return KeepingAlive(std::move(ads), std::move(loaded));
}

// Config

std::string TarsidoGame::Config::GetString(std::string_view key, std::string_view defaultValue) {
  auto config = TarsidoSDK::RemoteConfig();
  if (!config) return std::string(defaultValue);
  // The module answers an optional string, so the default is applied a second time here, when
  // there is a module but no value. The result is an owned string that does not depend on the
  // default's buffer.
  return config->GetString(key, defaultValue).value_or(std::string(defaultValue));
}

int TarsidoGame::Config::GetInt(std::string_view key, int defaultValue) {
  auto config = TarsidoSDK::RemoteConfig();
  // The default is also passed to the module, which decides what a key it lacks answers. The other
  // numeric getters and GetBool do the same.
  return config ? config->GetInt(key, defaultValue) : defaultValue;
}

int64_t TarsidoGame::Config::GetLong(std::string_view key, int64_t defaultValue) {
  auto config = TarsidoSDK::RemoteConfig();
  return config ? config->GetLong(key, defaultValue) : defaultValue;
}

float TarsidoGame::Config::GetFloat(std::string_view key, float defaultValue) {
  auto config = TarsidoSDK::RemoteConfig();
  return config ? config->GetFloat(key, defaultValue) : defaultValue;
}

bool TarsidoGame::Config::GetBool(std::string_view key, bool defaultValue) {
  auto config = TarsidoSDK::RemoteConfig();
  return config ? config->GetBool(key, defaultValue) : defaultValue;
}

bool TarsidoGame::Config::HasKey(std::string_view key) {
  auto config = TarsidoSDK::RemoteConfig();
  return config && config->HasKey(key);
}

Task<bool> TarsidoGame::Config::FetchAsync() {
  auto config = TarsidoSDK::RemoteConfig();
  if (!config) return Completed(false);
  Task<bool> fetched = config->FetchAsync();
  return KeepingAlive(std::move(config), std::move(fetched));
}

ScopedConnection TarsidoGame::Config::OnFetched(const std::function<void()>& handler) {
  auto config = TarsidoSDK::RemoteConfig();
  // The handler binds to the module in the slot at this moment. An empty connection is not
  // completed when a module is registered later, so subscribe again once the services are ready.
  if (!config) return {};
  return config->OnFetched().Connect(handler);
}

// Consent

AttStatus TarsidoGame::Consent::AttStatus() {
  auto consent = TarsidoSDK::Consent();
  // The enumeration is written with its namespace because, inside this class, the plain name means
  // the member function of the same name. The same holds for GdprStatus in the functions below.
  return consent ? consent->AttStatus() : services::AttStatus::NotDetermined;
}

GdprStatus TarsidoGame::Consent::GdprStatus() {
  auto consent = TarsidoSDK::Consent();
  return consent ? consent->GdprStatus() : services::GdprStatus::Unknown;
}

Task<AttStatus> TarsidoGame::Consent::RequestAttAsync(int timeoutSeconds) {
  auto consent = TarsidoSDK::Consent();
  // The fallback of a request differs from that of the plain query: NotApplicable here,
  // NotDetermined from AttStatus(). Code that awaits this call should use its result and not read
  // the status again.
  if (!consent) return Completed(services::AttStatus::NotApplicable);
  Task<services::AttStatus> status = consent->RequestAttAsync(timeoutSeconds);
  return KeepingAlive(std::move(consent), std::move(status));
}

Task<GdprStatus> TarsidoGame::Consent::RequestGdprAsync() {
  auto consent = TarsidoSDK::Consent();
  // NotRequired is answered here only; GdprStatus() and the two calls below answer Unknown without
  // a module.
  if (!consent) return Completed(services::GdprStatus::NotRequired);
  Task<services::GdprStatus> status = consent->RequestGdprAsync();
  return KeepingAlive(std::move(consent), std::move(status));
}

Task<GdprStatus> TarsidoGame::Consent::RequestUsercentricsAsync() {
  auto consent = TarsidoSDK::Consent();
  if (!consent) return Completed(services::GdprStatus::Unknown);
  Task<services::GdprStatus> status = consent->RequestUsercentricsAsync();
  return KeepingAlive(std::move(consent), std::move(status));
}

Task<GdprStatus> TarsidoGame::Consent::ShowConsentSettingsAsync() {
  auto consent = TarsidoSDK::Consent();
  if (!consent) return Completed(services::GdprStatus::Unknown);
  Task<services::GdprStatus> status = consent->ShowConsentSettingsAsync();
  return KeepingAlive(std::move(consent), std::move(status));
}

Task<> TarsidoGame::Consent::RunConsentFlowAsync() {
  auto consent = TarsidoSDK::Consent();
  if (!consent) return Completed();
  Task<> flow = consent->RunConsentFlowAsync();
  return KeepingAlive(std::move(consent), std::move(flow));
}

void TarsidoGame::Consent::ShowPrivacyPolicy(std::string_view url) {
  if (auto consent = TarsidoSDK::Consent()) consent->ShowPrivacyPolicy(url);
}

ScopedConnection TarsidoGame::Consent::OnConsentChanged(const std::function<void()>& handler) {
  auto consent = TarsidoSDK::Consent();
  if (!consent) return {};
  return consent->ConsentChanged().Connect(handler);
}

// Iap

const IapCatalog* TarsidoGame::Iap::Catalog() {
  auto& catalog = State().catalog;
  // Points into the shared state, so the pointer must not be kept across a call of SetCatalog,
  // which may overwrite or destroy the object.
  return catalog ? &*catalog : nullptr;
}

// Passing none clears the catalog. It does not touch the purchase module, which gets its products
// through InitializeCatalogAsync.
void TarsidoGame::Iap::SetCatalog(std::optional<IapCatalog> catalog) { State().catalog = std::move(catalog); }

bool TarsidoGame::Iap::IsReady() {
  auto iap = TarsidoSDK::Iap();
  return iap && iap->IsReady();
}

Task<> TarsidoGame::Iap::InitializeCatalogAsync(std::vector<ProductDefinition> catalog) {
  auto iap = TarsidoSDK::Iap();
  if (!iap) return Completed();
  Task<> initialized = iap->InitializeCatalogAsync(std::move(catalog));
  return KeepingAlive(std::move(iap), std::move(initialized));
}

Task<PurchaseResult> TarsidoGame::Iap::PurchaseAsync(std::string productId) {
  auto iap = TarsidoSDK::Iap();
  if (!iap) {
    // Only the product and the reason are filled in; the other fields keep their defaults. The id
    // is moved here or into the module's call below, never both, since this branch returns.
    PurchaseResult failure;
    failure.productId = std::move(productId);
    failure.failureReason = IAP_NOT_INITIALIZED;
    return Completed(std::move(failure));
  }
  Task<PurchaseResult> purchased = iap->PurchaseAsync(std::move(productId));
  return KeepingAlive(std::move(iap), std::move(purchased));
}

Task<bool> TarsidoGame::Iap::RestorePurchasesAsync() {
  auto iap = TarsidoSDK::Iap();
  if (!iap) return Completed(false);
  Task<bool> restored = iap->RestorePurchasesAsync();
  return KeepingAlive(std::move(iap), std::move(restored));
}

bool TarsidoGame::Iap::IsSubscribed(std::string_view productId) {
  auto iap = TarsidoSDK::Iap();
  return iap && iap->IsSubscribed(productId);
}

bool TarsidoGame::Iap::IsPurchased(std::string_view productId) {
  auto iap = TarsidoSDK::Iap();
  return iap && iap->IsPurchased(productId);
}

bool TarsidoGame::Iap::TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) {
  if (auto iap = TarsidoSDK::Iap()) return iap->TryGetSubscriptionStatus(productId, status);
  // The caller's record is reset first, so nothing from an earlier query survives in it; only then
  // is the product id set.
  status = SubscriptionStatus();
  status.productId = productId;
  return false;
}

std::optional<std::string> TarsidoGame::Iap::GetLocalizedPrice(std::string_view productId) {
  auto iap = TarsidoSDK::Iap();
  if (!iap) return std::nullopt;
  return iap->GetLocalizedPrice(productId);
}

ScopedConnection TarsidoGame::Iap::OnUnclaimedDelivery(const std::function<void(const PurchaseResult&)>& handler) {
  auto iap = TarsidoSDK::Iap();
  if (!iap) return {};
  return iap->OnUnclaimedDelivery(handler);
}

void TarsidoGame::Iap::MarkGranted(std::string_view transactionId) {
  if (auto iap = TarsidoSDK::Iap()) iap->MarkGranted(transactionId);
}

// GameAnalytics

void TarsidoGame::GameAnalytics::LevelStart(int level, std::string_view world,
                                            std::optional<std::string_view> levelName) {
  // The progression module gets the optional name as it came and can see that there is none; the
  // substitute made on the next line goes only to analytics.
  if (auto progression = TarsidoSDK::GameAnalytics()) progression->LevelStart(level, world, levelName);
  std::string name = LevelNameOrDefault(level, levelName);
  if (auto analytics = TarsidoSDK::Analytics()) {
    analytics->LogEvent(TarsidoEvents::LevelStart, {{"level_name", name}, {"level", level}});
  }
  // Attribution gets the number alone, without the name.
  if (auto ua = TarsidoSDK::Ua()) ua->LogEvent(TarsidoEvents::LevelStart, {{TarsidoEventParams::SngAttrLevel, level}});
}

void TarsidoGame::GameAnalytics::LevelComplete(int level, int score, std::string_view world,
                                               std::optional<std::string_view> levelName) {
  if (auto progression = TarsidoSDK::GameAnalytics()) progression->LevelComplete(level, score, world, levelName);
  std::string name = LevelNameOrDefault(level, levelName);
  if (auto analytics = TarsidoSDK::Analytics()) {
    // A completed level is reported to analytics as a level end with success 1, and to attribution
    // as an achieved level, so the two event names differ.
    analytics->LogEvent(TarsidoEvents::LevelEnd, {{"level_name", name}, {"level", level}, {"success", 1}});
  }
  if (auto ua = TarsidoSDK::Ua()) {
    ua->LogEvent(TarsidoEvents::SngLevelAchieved,
                 {{TarsidoEventParams::SngAttrLevel, level}, {TarsidoEventParams::SngAttrSuccess, 1}});
  }
}

void TarsidoGame::GameAnalytics::LevelFailed(int level, std::string_view failReason, std::string_view world,
                                             std::optional<std::string_view> levelName) {
  if (auto progression = TarsidoSDK::GameAnalytics()) progression->LevelFailed(level, failReason, world, levelName);
  std::string name = LevelNameOrDefault(level, levelName);
  if (auto analytics = TarsidoSDK::Analytics()) {
    // Analytics tells a failure by the event name alone; the success value 0 goes only to
    // attribution below.
    analytics->LogEvent(TarsidoEvents::LevelFail, {{"level_name", name}, {"level", level}});
  }
  if (auto ua = TarsidoSDK::Ua()) {
    ua->LogEvent(TarsidoEvents::LevelFail,
                 {{TarsidoEventParams::SngAttrLevel, level}, {TarsidoEventParams::SngAttrSuccess, 0}});
  }
}

// The amount is forwarded as given, with no change of sign here or in ResourceSpent; the method
// called is what tells gain from loss.
void TarsidoGame::GameAnalytics::ResourceAcquired(std::string_view currency, std::string_view source, double amount,
                                                  std::string_view itemType, std::string_view itemId) {
  if (auto progression = TarsidoSDK::GameAnalytics()) {
    progression->ResourceAcquired(currency, source, amount, itemType, itemId);
  }
}

void TarsidoGame::GameAnalytics::ResourceSpent(std::string_view currency, std::string_view sink, double amount,
                                               std::string_view itemType, std::string_view itemId) {
  if (auto progression = TarsidoSDK::GameAnalytics())
    progression->ResourceSpent(currency, sink, amount, itemType, itemId);
}

void TarsidoGame::GameAnalytics::DesignEvent(std::string_view eventId, double value) {
  if (auto progression = TarsidoSDK::GameAnalytics()) progression->DesignEvent(eventId, value);
}

void TarsidoGame::GameAnalytics::ErrorEvent(ErrorSeverity severity, std::string_view message) {
  if (auto progression = TarsidoSDK::GameAnalytics()) progression->ErrorEvent(severity, message);
}

// Ua

void TarsidoGame::Ua::SetUserId(std::string_view userId) {
  // The id is not remembered here, so a module registered after this call does not receive it;
  // call again once the services are ready.
  if (auto ua = TarsidoSDK::Ua()) ua->SetCustomerUserId(userId);
  if (auto analytics = TarsidoSDK::Analytics()) analytics->SetUserId(userId);
}

void TarsidoGame::Ua::SetUserProperty(std::string_view key, std::string_view value) {
  if (auto analytics = TarsidoSDK::Analytics()) analytics->SetUserProperty(key, value);
}

void TarsidoGame::Ua::LogCustomEvent(std::string_view eventName, const ParameterMap& parameters) {
  if (auto ua = TarsidoSDK::Ua()) ua->LogEvent(eventName, parameters);
}

void TarsidoGame::Ua::RegisterDeepLinkHandler(IUaModule::DeepLinkHandler handler) {
  if (auto ua = TarsidoSDK::Ua()) {
    // Drops an older parked handler; otherwise a later hand-over would give it to the module after
    // the newer one registered below.
    State().parkedDeepLinkHandler = nullptr;
    ua->RegisterDeepLinkHandler(std::move(handler));
    return;
  }
  State().parkedDeepLinkHandler = std::move(handler);
  // Example: A and then B are registered with no module, so only B is parked. When the module is
  // registered the signal hands B over and empties the slot, and NotifyReady then finds nothing
  // left to do.
  State().parkedUntilUa = TarsidoSDK::UaRegistered().Connect([] { HandOverParkedDeepLinkHandler(); });
}

// Gives code outside this file access to the helper, which the unnamed namespace hides.
void TarsidoGame::Ua::HandOverDeepLinkHandler() { HandOverParkedDeepLinkHandler(); }

void TarsidoGame::Ua::UpdateSkanConversionValue(int fineValue, SkanCoarseValue coarseValue, bool lockWindow) {
  if (auto ua = TarsidoSDK::Ua()) ua->UpdateSkanConversionValue(fineValue, coarseValue, lockWindow);
}

// Events

void TarsidoGame::Events::UA(std::string_view name, const ParameterMap& parameters) {
  if (auto ua = TarsidoSDK::Ua()) ua->LogEvent(name, parameters);
}

// Builds a map with a single entry, for events that carry one parameter.
ParameterMap TarsidoGame::Events::P(std::string_view key, ParameterValue value) {
  ParameterMap parameters;
  parameters.Set(key, std::move(value));
  return parameters;
}

// Reaches analytics and progression but not attribution, unlike FirstOpen, which reports to all
// three.
void TarsidoGame::Events::SessionStart() {
  if (auto analytics = TarsidoSDK::Analytics()) analytics->LogEvent(TarsidoEvents::GameStart, {});
  if (auto progression = TarsidoSDK::GameAnalytics()) progression->DesignEvent(TarsidoEvents::GameStart, 0);
}

void TarsidoGame::Events::FirstOpen() {
  UA(TarsidoEvents::FirstOpen, {});
  if (auto analytics = TarsidoSDK::Analytics()) analytics->LogEvent(TarsidoEvents::FirstOpen, {});
  if (auto progression = TarsidoSDK::GameAnalytics()) progression->DesignEvent(TarsidoEvents::FirstOpen, 0);
}

void TarsidoGame::Events::IapInitiated(std::string_view productId) {
  if (auto progression = TarsidoSDK::GameAnalytics()) {
    // The product id goes into the event id unchanged: "gems_small" gives
    // "IAP:PurchaseAttempt:gems_small". The value is a fixed 0, so this event carries no amount.
    progression->DesignEvent(fmt::format("IAP:PurchaseAttempt:{}", productId), 0);
  }
  ParameterMap content = P(TarsidoEventParams::SngAttrContentId, productId);
  if (auto analytics = TarsidoSDK::Analytics()) analytics->LogEvent(TarsidoEvents::SngCheckoutInitiated, content);
  UA(TarsidoEvents::SngCheckoutInitiated, content);
}

void TarsidoGame::Events::RewardedAdComplete(std::string_view placement) {
  ParameterMap where = P("ad_placement", placement);
  UA(TarsidoEvents::RvWatch, where);
  if (auto analytics = TarsidoSDK::Analytics()) analytics->LogEvent(TarsidoEvents::RvWatch, where);
}

// Revenue goes to analytics and attribution; progression gets only the product, with value 0.
// Nothing is multiplied: for revenueUsd 9.98 and quantity 2, both receive 9.98 and 2, so pass the
// amount for the whole purchase if that is what should be reported.
void TarsidoGame::Events::Purchase(std::string_view productId, double revenueUsd, int quantity) {
  if (auto progression = TarsidoSDK::GameAnalytics()) {
    progression->DesignEvent(fmt::format("IAP:Purchase:{}", productId), 0);
  }
  if (auto analytics = TarsidoSDK::Analytics()) {
    analytics->LogRevenue(revenueUsd, "purchase",
                          {{"product_id", productId}, {TarsidoEventParams::SngAttrQuantity, quantity}});
  }
  if (auto ua = TarsidoSDK::Ua()) {
    ua->LogRevenueEvent(
        TarsidoEvents::SngEcommercePurchase, revenueUsd,
        {{TarsidoEventParams::SngAttrContentId, productId}, {TarsidoEventParams::SngAttrQuantity, quantity}});
  }
}

void TarsidoGame::Events::Subscribe(std::string_view productId, double revenueUsd, bool isFreeTrial) {
  if (auto progression = TarsidoSDK::GameAnalytics()) {
    // For the product "gold" this gives "IAP:Subscribe:gold:trial" for a free trial and
    // "IAP:Subscribe:gold" otherwise.
    progression->DesignEvent(
        isFreeTrial ? fmt::format("IAP:Subscribe:{}:trial", productId) : fmt::format("IAP:Subscribe:{}", productId), 0);
  }
  // This branch ends with a return, so revenueUsd is ignored for a trial, whatever its value, and
  // the revenue calls below are not reached.
  if (isFreeTrial) {
    if (auto analytics = TarsidoSDK::Analytics()) {
      // Addressed to one named backend instead of the whole analytics fan-out, so the other
      // backends get no trial event from this call.
      analytics->LogEventTo(FACEBOOK_BACKEND, FACEBOOK_START_TRIAL_EVENT,
                            P(TarsidoEventParams::SngAttrContentId, productId));
    }
    UA(TarsidoEvents::SngStartTrial, P(TarsidoEventParams::SngAttrContentId, productId));
    return;
  }
  if (auto analytics = TarsidoSDK::Analytics()) {
    // The product is keyed "product_id" for analytics, while attribution below uses its own
    // content-id key for the same value.
    analytics->LogRevenue(revenueUsd, "subscribe", P("product_id", productId));
  }
  if (auto ua = TarsidoSDK::Ua()) {
    ua->LogRevenueEvent(TarsidoEvents::SngSubscribe, revenueUsd, P(TarsidoEventParams::SngAttrContentId, productId));
  }
}

}  // namespace lorimend::services
