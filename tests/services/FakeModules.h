/*
 * Lets a test watch and steer code that talks to service modules. FakeModule carries the common
 * part: the name, the trace, readiness, and starting and stopping. Each fake derives from it with
 * its own interface as the template argument and adds fixed answers. Tests steer through the
 * public fields, which have to be set before the step that reads them, and complete gates or fire
 * signals by hand. Modules given the same Trace also show the order of calls between them.
 */
#pragma once
// Service modules of every kind that write each call they receive into a shared trace, as "Ads ShowRewarded
// replay", and whose initialisation can be held, refused at once or failed later.

#include "services/core/modules/IAdsModule.h"
#include "services/core/modules/IAnalyticsModule.h"
#include "services/core/modules/IConsentModule.h"
#include "services/core/modules/IGameAnalyticsModule.h"
#include "services/core/modules/IIapModule.h"
#include "services/core/modules/IRemoteConfigModule.h"
#include "services/core/modules/IUaModule.h"

#include "engine/core/Wait.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend::services::testing {

using Trace = std::vector<std::string>;

// {key="text", count=7, price=0.99, flag=true}: texts quoted, doubles with two decimals, integers bare.
std::string Describe(const ParameterMap& parameters);
std::string Describe(std::optional<std::string_view> text);

// Gives a task for methods with nothing to wait for. It is inline because a plain function defined
// in a header would otherwise be defined once per including source file; the template below needs
// no such word.
inline Task<> Done() { co_return; }
// The parameter is taken by value, so the coroutine keeps its own copy and a temporary may be
// passed, as in Done(true).
template <typename T>
Task<T> Done(T value) {
  co_return value;
}

// Initialisation has three outcomes: refuseAtOnce throws out of InitializeAsync itself,
// failWhileAwaited throws inside the coroutine behind it, and otherwise ready becomes true. The
// switches are not reset after use, so they apply to later calls as well.
template <typename Interface>
class FakeModule : public Interface {
 public:
  // Keeps a reference to the trace, not a copy, so the trace must outlive the module.
  FakeModule(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}

  std::string ModuleName() const override { return _name; }
  bool IsReady() const override { return ready; }
  Task<> InitializeAsync() override {
    Record("init");
    // This method is not a coroutine, so the exception leaves the call before there is a task to
    // await. With a co_await or co_return in here, this case would become the same as
    // failWhileAwaited.
    if (refuseAtOnce) throw std::runtime_error("refused at once");
    return Initialize();
  }
  void Shutdown() override {
    // Recorded before the throw, so a failed stop is traced too. ready stays as it was.
    Record("shutdown");
    if (throwOnShutdown) throw std::runtime_error("would not stop");
  }

  // Raised by a successful initialisation; a test can also set it directly and skip that step.
  bool ready = false;
  bool refuseAtOnce = false;
  // Read once initGate has opened, so a test can still set it while the initialisation is held.
  bool failWhileAwaited = false;
  bool throwOnShutdown = false;
  // Holds the initialisation until completed.
  std::optional<Completion<>> initGate;

 protected:
  // Can be const because constness covers the reference, not the vector behind it. A module named
  // "Ads" that records "init" adds "Ads init".
  void Record(std::string_view call) const { _trace.push_back(fmt::format("{} {}", _name, call)); }

 private:
  Task<> Initialize() {
    // Without a gate there is no wait. The gate is awaited in place, so the optional must not be
    // reset or reassigned while the initialisation is held.
    if (initGate) co_await *initGate;
    if (failWhileAwaited) throw std::runtime_error("failed later");
    // Comes last, so neither a closed gate nor a failure raises ready.
    ready = true;
  }

  std::string _name;
  Trace& _trace;
};

// The ready flags are plain switches for the test: loading does not raise them, and showing
// neither reads nor lowers them. An interstitial show answers true without waiting, whatever its
// flag says.
class FakeAds : public FakeModule<IAdsModule> {
 public:
  using FakeModule::FakeModule;
  Task<> LoadInterstitialAsync() override;
  bool IsInterstitialReady() const override { return interstitialReady; }
  Task<bool> ShowInterstitialAsync(std::string placement) override;
  Task<> LoadRewardedAsync() override;
  bool IsRewardedReady() const override { return rewardedReady; }
  Task<bool> ShowRewardedAsync(std::string placement) override;
  Task<> LoadBannerAsync(BannerPosition position) override;
  void ShowBanner() override { Record("ShowBanner"); }
  void HideBanner() override { Record("HideBanner"); }

  bool interstitialReady = true;
  bool rewardedReady = true;
  // Rewarded shows end with this.
  Completion<bool> rewardGranted;
};

class FakeAnalytics : public FakeModule<IAnalyticsModule> {
 public:
  using FakeModule::FakeModule;
  void LogEvent(std::string_view name, const ParameterMap& parameters) override;
  void LogEventTo(std::string_view moduleName, std::string_view name, const ParameterMap& parameters) override;
  void LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) override;
  void LogAdImpression(const AdImpressionEvent& adImpression) override;
  void LogPurchase(const IapPurchasedEvent& purchase) override;
  void SetUserProperty(std::string_view key, std::string_view value) override;
  void SetUserId(std::string_view userId) override;
};

class FakeConsent : public FakeModule<IConsentModule> {
 public:
  using FakeModule::FakeModule;
  // Inside this class the name AttStatus means this method, so the type needs its services::
  // prefix; the same goes for GdprStatus.
  services::AttStatus AttStatus() const override { return services::AttStatus::Authorized; }
  services::GdprStatus GdprStatus() const override { return services::GdprStatus::Granted; }
  Task<services::AttStatus> RequestAttAsync(int timeoutSeconds) override;
  Task<services::GdprStatus> RequestGdprAsync() override;
  Task<services::GdprStatus> RequestConsentPlatformAsync() override;
  Task<services::GdprStatus> ShowConsentSettingsAsync() override;
  Task<> RunConsentFlowAsync() override;
  void ShowPrivacyPolicy(std::string_view url) override;
  Signal<>& ConsentChanged() override { return consentChanged; }

  // No request of this fake fires it, so a test that needs a change of consent fires it itself.
  Signal<> consentChanged;
};

// Has no state and gives no answers; the trace lines are its whole effect.
class FakeGameAnalytics : public FakeModule<IGameAnalyticsModule> {
 public:
  using FakeModule::FakeModule;
  void TutorialStart() override { Record("TutorialStart"); }
  void TutorialComplete() override { Record("TutorialComplete"); }
  void LevelStart(int level, std::string_view world, std::optional<std::string_view> levelName) override;
  void LevelComplete(int level, int score, std::string_view world, std::optional<std::string_view> levelName) override;
  void LevelFailed(int level, std::string_view failReason, std::string_view world,
                   std::optional<std::string_view> levelName) override;
  void ResourceAcquired(std::string_view currency, std::string_view source, double amount, std::string_view itemType,
                        std::string_view itemId) override;
  void ResourceSpent(std::string_view currency, std::string_view sink, double amount, std::string_view itemType,
                     std::string_view itemId) override;
  void DesignEvent(std::string_view eventId, double value) override;
  void ErrorEvent(ErrorSeverity severity, std::string_view message) override;
};

class FakeIap : public FakeModule<IIapModule> {
 public:
  using FakeModule::FakeModule;
  Task<> InitializeCatalogAsync(std::vector<ProductDefinition> catalog) override;
  Task<PurchaseResult> PurchaseAsync(std::string productId) override;
  Task<bool> RestorePurchasesAsync() override;
  // One fixed id is subscribed and another is purchased, so "weekly" is true here and false in
  // IsPurchased. TryGetSubscriptionStatus does not follow this rule and reports whatever id it is
  // given as active.
  bool IsSubscribed(std::string_view productId) const override { return productId == "weekly"; }
  bool IsPurchased(std::string_view productId) const override { return productId == "no_ads"; }
  bool TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const override;
  std::optional<std::string> GetLocalizedPrice(std::string_view productId) const override;
  ScopedConnection OnUnclaimedDelivery(std::function<void(const PurchaseResult&)> handler) override;
  void MarkGranted(std::string_view transactionId) override { Record(fmt::format("MarkGranted {}", transactionId)); }

  // Fired by the test to play a delivery to the handlers connected through OnUnclaimedDelivery.
  Signal<const PurchaseResult&> unclaimedDelivery;
  // Purchases fail with this when set.
  std::optional<std::string> purchaseError;
};

class FakeRemoteConfig : public FakeModule<IRemoteConfigModule> {
 public:
  using FakeModule::FakeModule;
  Task<bool> FetchAsync() override;
  // The typed getters ignore both the key and values, and derive their answer from the default:
  // false gives true, 10 gives 11 as an int and 12 as a long, 1.0 gives 1.5. An answer equal to
  // the default therefore did not come from here, and the offset tells which getter was used.
  bool GetBool(std::string_view key, bool defaultValue) const override { return !defaultValue; }
  int GetInt(std::string_view key, int defaultValue) const override { return defaultValue + 1; }
  int64_t GetLong(std::string_view key, int64_t defaultValue) const override { return defaultValue + 2; }
  float GetFloat(std::string_view key, float defaultValue) const override { return defaultValue + 0.5f; }
  // Answers none for keys it does not hold.
  std::optional<std::string> GetString(std::string_view key, std::string_view defaultValue) const override;
  // Looks in values alone, so it can be false for a key that the typed getters still answer.
  bool HasKey(std::string_view key) const override { return values.contains(std::string(key)); }
  Signal<>& OnFetched() override { return fetched; }

  std::map<std::string, std::string> values;
  Signal<> fetched;
};

// Its LogEvent lines have the same form as those of FakeAnalytics, so only the module name in
// front tells them apart; modules that share a trace need different names.
class FakeUa : public FakeModule<IUaModule> {
 public:
  using FakeModule::FakeModule;
  void LogEvent(std::string_view eventName, const ParameterMap& parameters) override;
  void LogRevenueEvent(std::string_view eventName, double amountUsd, const ParameterMap& parameters) override;
  void SetCustomerUserId(std::string_view userId) override;
  void RegisterDeepLinkHandler(DeepLinkHandler handler) override;
  void UpdateSkanConversionValue(int fineValue, SkanCoarseValue coarseValue, bool lockWindow) override;

  DeepLinkHandler deepLinkHandler;
};

}  // namespace lorimend::services::testing
