/*
 * Turns the calls that a service layer makes into lines of text a test can compare. Arguments are
 * formatted here, by the Describe overloads or by fmt, then Record puts the module's name in front
 * and appends the line to the shared trace. Asynchronous methods that have nothing to wait for
 * return a task from Done. The rewarded show and the purchase are coroutines of their own, since
 * one waits for the test and the other can throw. A few const queries answer without leaving a
 * line.
 */
#include "services/FakeModules.h"

#include <variant>

namespace lorimend::services::testing {
namespace {

// Chooses the format by the exact type held: 0.5 as a double reads 0.50, the integer 7 reads 7 and
// a flag reads true or false. The quotes keep the text "7" apart from the number 7.
std::string DescribeValue(const ParameterValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Held = std::decay_t<decltype(held)>;
        // held is a const reference, so without the decay above no is_same_v test would match, and
        // texts would lose their quotes.
        if constexpr (std::is_same_v<Held, std::string>)
          return fmt::format("\"{}\"", held);
        else if constexpr (std::is_same_v<Held, double>)
          return fmt::format("{:.2f}", held);
        else
          return fmt::format("{}", held);
      },
      value.Value());
}

}  // namespace

std::string Describe(const ParameterMap& parameters) {
  std::string text = "{";
  for (const auto& [key, value] : parameters) {
    // The opening brace alone has length 1, so anything longer means that an entry was already
    // written. The first key gets no comma, the second does, and an empty map gives {}.
    if (text.size() > 1) text += ", ";
    text += fmt::format("{}={}", key, DescribeValue(value));
  }
  return text + "}";
}

// Keeps an absent text apart from an empty one, which would add nothing between the spaces of a
// line.
std::string Describe(std::optional<std::string_view> text) { return text ? std::string(*text) : "<none>"; }

Task<> FakeAds::LoadInterstitialAsync() {
  Record("LoadInterstitial");
  return Done();
}

Task<bool> FakeAds::ShowInterstitialAsync(std::string placement) {
  Record("ShowInterstitial " + placement);
  return Done(true);
}

Task<> FakeAds::LoadRewardedAsync() {
  Record("LoadRewarded");
  return Done();
}

Task<bool> FakeAds::ShowRewardedAsync(std::string placement) {
  Record("ShowRewarded " + placement);
  // The test decides when the show ends, so other calls can be traced between its opening and
  // closing lines. placement is a by-value parameter because it is read again after this wait,
  // when a caller's string might be gone.
  bool granted = co_await rewardGranted;
  Record(fmt::format("rewarded {} closed", placement));
  co_return granted;
}

Task<> FakeAds::LoadBannerAsync(BannerPosition position) {
  Record("LoadBanner " + NameOf(position));
  return Done();
}

void FakeAnalytics::LogEvent(std::string_view name, const ParameterMap& parameters) {
  Record(fmt::format("LogEvent {} {}", name, Describe(parameters)));
}

void FakeAnalytics::LogEventTo(std::string_view moduleName, std::string_view name, const ParameterMap& parameters) {
  Record(fmt::format("LogEventTo {} {} {}", moduleName, name, Describe(parameters)));
}

void FakeAnalytics::LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) {
  // Amounts are rounded to cents in the trace: 0.004 reads 0.00.
  Record(fmt::format("LogRevenue {:.2f} {} {}", amountUsd, source, Describe(parameters)));
}

void FakeAnalytics::LogAdImpression(const AdImpressionEvent& adImpression) {
  // Only the ad unit id reaches the trace; the event's other fields cannot be checked through it.
  Record("LogAdImpression " + adImpression.adUnitId);
}

void FakeAnalytics::LogPurchase(const IapPurchasedEvent& purchase) { Record("LogPurchase " + purchase.productId); }

void FakeAnalytics::SetUserProperty(std::string_view key, std::string_view value) {
  Record(fmt::format("SetUserProperty {} {}", key, value));
}

void FakeAnalytics::SetUserId(std::string_view userId) { Record(fmt::format("SetUserId {}", userId)); }

Task<AttStatus> FakeConsent::RequestAttAsync(int timeoutSeconds) {
  Record(fmt::format("RequestAtt {}", timeoutSeconds));
  // Differs from the Authorized that AttStatus() answers, so a test can tell a request's result
  // from the current status.
  return Done(services::AttStatus::Denied);
}

Task<GdprStatus> FakeConsent::RequestGdprAsync() {
  Record("RequestGdpr");
  // Required here, Granted from the consent platform and Denied from the settings: the answer
  // shows which of the three was asked.
  return Done(services::GdprStatus::Required);
}

Task<GdprStatus> FakeConsent::RequestConsentPlatformAsync() {
  Record("RequestConsentPlatform");
  return Done(services::GdprStatus::Granted);
}

Task<GdprStatus> FakeConsent::ShowConsentSettingsAsync() {
  Record("ShowConsentSettings");
  return Done(services::GdprStatus::Denied);
}

Task<> FakeConsent::RunConsentFlowAsync() {
  Record("RunConsentFlow");
  return Done();
}

void FakeConsent::ShowPrivacyPolicy(std::string_view url) { Record(fmt::format("ShowPrivacyPolicy {}", url)); }

void FakeGameAnalytics::LevelStart(int level, std::string_view world, std::optional<std::string_view> levelName) {
  Record(fmt::format("LevelStart {} {} {}", level, world, Describe(levelName)));
}

void FakeGameAnalytics::LevelComplete(int level, int score, std::string_view world,
                                      std::optional<std::string_view> levelName) {
  // Level comes before score, so level 3 with score 1200 reads "3 1200" and swapped arguments show
  // in the line.
  Record(fmt::format("LevelComplete {} {} {} {}", level, score, world, Describe(levelName)));
}

void FakeGameAnalytics::LevelFailed(int level, std::string_view failReason, std::string_view world,
                                    std::optional<std::string_view> levelName) {
  Record(fmt::format("LevelFailed {} {} {} {}", level, failReason, world, Describe(levelName)));
}

void FakeGameAnalytics::ResourceAcquired(std::string_view currency, std::string_view source, double amount,
                                         std::string_view itemType, std::string_view itemId) {
  Record(fmt::format("ResourceAcquired {} {} {:.2f} {} {}", currency, source, amount, itemType, itemId));
}

void FakeGameAnalytics::ResourceSpent(std::string_view currency, std::string_view sink, double amount,
                                      std::string_view itemType, std::string_view itemId) {
  Record(fmt::format("ResourceSpent {} {} {:.2f} {} {}", currency, sink, amount, itemType, itemId));
}

void FakeGameAnalytics::DesignEvent(std::string_view eventId, double value) {
  Record(fmt::format("DesignEvent {} {:.2f}", eventId, value));
}

void FakeGameAnalytics::ErrorEvent(ErrorSeverity severity, std::string_view message) {
  Record(fmt::format("ErrorEvent {} {}", NameOf(severity), message));
}

Task<> FakeIap::InitializeCatalogAsync(std::vector<ProductDefinition> catalog) {
  // Traces the number of products, not which ones they are.
  Record(fmt::format("InitializeCatalog {}", catalog.size()));
  return Done();
}

Task<PurchaseResult> FakeIap::PurchaseAsync(std::string productId) {
  Record("Purchase " + productId);
  // Checked after the call is recorded, so a failed purchase is traced too. The failure is an
  // exception, not a result with success unset.
  if (purchaseError) throw std::runtime_error(*purchaseError);
  PurchaseResult result;
  result.success = true;
  result.productId = productId;
  co_return result;
}

Task<bool> FakeIap::RestorePurchasesAsync() {
  Record("RestorePurchases");
  return Done(true);
}

bool FakeIap::TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const {
  // Clears what the caller passed in, so fields not set below hold their defaults and nothing
  // remains of an earlier query.
  status = SubscriptionStatus();
  status.productId = productId;
  status.isActive = true;
  status.reliable = true;
  return true;
}

std::optional<std::string> FakeIap::GetLocalizedPrice(std::string_view productId) const {
  // The id is part of the price, so a test sees which product was asked for: "gems" gives "gems
  // 4,99 €".
  return fmt::format("{} 4,99 €", productId);
}

ScopedConnection FakeIap::OnUnclaimedDelivery(std::function<void(const PurchaseResult&)> handler) {
  Record("OnUnclaimedDelivery");
  return unclaimedDelivery.Connect(std::move(handler));
}

Task<bool> FakeRemoteConfig::FetchAsync() {
  Record("Fetch");
  // Fetching neither changes values nor fires fetched; a test that needs either does it itself.
  return Done(true);
}

std::optional<std::string> FakeRemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  // The map compares keys as std::string and has no lookup by view, hence the copy.
  auto found = values.find(std::string(key));
  // An absent key answers none and leaves defaultValue unused, so applying the default is up to
  // the caller. A key held with an empty text still answers that text.
  if (found == values.end()) return std::nullopt;
  return found->second;
}

void FakeUa::LogEvent(std::string_view eventName, const ParameterMap& parameters) {
  Record(fmt::format("LogEvent {} {}", eventName, Describe(parameters)));
}

void FakeUa::LogRevenueEvent(std::string_view eventName, double amountUsd, const ParameterMap& parameters) {
  Record(fmt::format("LogRevenueEvent {} {:.2f} {}", eventName, amountUsd, Describe(parameters)));
}

void FakeUa::SetCustomerUserId(std::string_view userId) { Record(fmt::format("SetCustomerUserId {}", userId)); }

void FakeUa::RegisterDeepLinkHandler(DeepLinkHandler handler) {
  Record("RegisterDeepLinkHandler");
  // Overwrites an earlier handler, so only the latest registration can be reached. Nothing in this
  // class calls it.
  deepLinkHandler = std::move(handler);
}

void FakeUa::UpdateSkanConversionValue(int fineValue, SkanCoarseValue coarseValue, bool lockWindow) {
  Record(fmt::format("UpdateSkanConversionValue {} {} {}", fineValue, NameOf(coarseValue), lockWindow));
}

}  // namespace lorimend::services::testing
