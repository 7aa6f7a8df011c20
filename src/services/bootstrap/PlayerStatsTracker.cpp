/*
 * Handlers on the event bus turn each payload into a read, a change and a save of a preference
 * entry, and the getters read the same entries back, so no total lives in memory. Counts are
 * integers; money is text that AddMoney writes and ReadMoney parses. The handlers capture nothing
 * and their subscriptions sit in one static vector, so no tracker object is needed.
 */
#include "services/bootstrap/PlayerStatsTracker.h"

#include "services/core/ServicePreferences.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace lorimend::services {
namespace {

constexpr std::string_view LOG_MODULE = "Bootstrap";

}  // namespace

void PlayerStatsTracker::Subscribe() {
  // The old subscriptions go first; with two sets attached, one rewarded ad would count as 2.
  _subs.clear();
  IEventBus& bus = TarsidoSDK::EventBus();
  _subs.push_back(bus.Subscribe<AdRewardedEvent>([](const AdRewardedEvent&) { Increment(RV_WATCHED_KEY); }));
  _subs.push_back(bus.Subscribe<AdClosedEvent>([](const AdClosedEvent& e) {
    if (e.format == AdFormat::Interstitial) Increment(INT_WATCHED_KEY);
  }));
  _subs.push_back(
      bus.Subscribe<AdImpressionEvent>([](const AdImpressionEvent& e) { AddMoney(AD_REVENUE_KEY, e.revenueUsd); }));
  _subs.push_back(bus.Subscribe<IapPurchasedEvent>([](const IapPurchasedEvent& e) {
    // A trial adds neither a purchase nor money. A later renewal adds its price through the
    // handler below, but leaves the purchase count as it is.
    if (e.isFreeTrial) return;
    Increment(IAP_COUNT_KEY);
    AddMoney(IAP_SPEND_KEY, e.priceUsd);
  }));
  _subs.push_back(bus.Subscribe<SubscriptionRenewedEvent>(
      [](const SubscriptionRenewedEvent& e) { AddMoney(IAP_SPEND_KEY, e.priceUsd); }));
}

int PlayerStatsTracker::RvWatchedCount() { return ServicePreferences::Get().GetInt(RV_WATCHED_KEY); }
int PlayerStatsTracker::InterstitialWatchedCount() { return ServicePreferences::Get().GetInt(INT_WATCHED_KEY); }
int PlayerStatsTracker::IapPurchaseCount() { return ServicePreferences::Get().GetInt(IAP_COUNT_KEY); }
double PlayerStatsTracker::TotalIapSpendUsd() { return ReadMoney(IAP_SPEND_KEY); }
double PlayerStatsTracker::TotalAdRevenueUsd() { return ReadMoney(AD_REVENUE_KEY); }

void PlayerStatsTracker::ResetAll() {
  Preferences& store = ServicePreferences::Get();
  for (std::string_view key : {RV_WATCHED_KEY, INT_WATCHED_KEY, IAP_COUNT_KEY, IAP_SPEND_KEY, AD_REVENUE_KEY}) {
    store.Delete(key);
  }
  store.Flush();
}

void PlayerStatsTracker::Increment(std::string_view key) {
  Preferences& store = ServicePreferences::Get();
  int count = store.GetInt(key);
  // The count stays at the largest int, because adding one more would be signed overflow.
  if (count == std::numeric_limits<int>::max()) return;
  store.SetInt(key, count + 1);
  store.Flush();
}

void PlayerStatsTracker::AddMoney(std::string_view key, double amountUsd) {
  // One bad report from a network must not turn a lifetime total into NaN for good.
  if (!std::isfinite(amountUsd)) {
    TarsidoLog::Warn(LOG_MODULE, "Statistic {} ignores the amount {}.", key, ShortestText(amountUsd));
    return;
  }
  // With "1.5" stored, a report of 0.25 writes "1.75". An unreadable entry throws here, before
  // anything is written, so the stored text is kept.
  double total = ReadMoney(key) + amountUsd;
  Preferences& store = ServicePreferences::Get();
  store.SetString(key, ShortestText(total));
  store.Flush();
}

double PlayerStatsTracker::ReadMoney(std::string_view key) {
  std::string text = ServicePreferences::Get().GetString(key);
  if (text.empty()) return 0;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so the end is
  // checked too: "1.5x" yields 1.5 but leaves "x" over, and is refused.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error(fmt::format("the statistic {} holds '{}', which is no number", key, text));
  }
  return value;
}

}  // namespace lorimend::services
