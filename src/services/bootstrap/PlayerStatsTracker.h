#pragma once
// The player's lifetime statistics, counted from the ads and purchase payloads on the bus and kept in the service
// preference store across launches: rewarded ads whose reward was granted, interstitials closed, paid purchases,
// money spent on purchases and renewals, and ad revenue. Each change is saved at once.

#include "services/core/events/EventBus.h"

#include <string_view>
#include <vector>

namespace lorimend::services {

class PlayerStatsTracker {
 public:
  static constexpr std::string_view RV_WATCHED_KEY = "tarsido.sdk.stats.rv_watched";
  static constexpr std::string_view INT_WATCHED_KEY = "tarsido.sdk.stats.int_watched";
  static constexpr std::string_view IAP_COUNT_KEY = "tarsido.sdk.stats.iap_count";
  // Money is kept as text in its shortest exact form, so that sums read back exactly.
  static constexpr std::string_view IAP_SPEND_KEY = "tarsido.sdk.stats.iap_spend_usd";
  static constexpr std::string_view AD_REVENUE_KEY = "tarsido.sdk.stats.ad_revenue_usd";

  PlayerStatsTracker() = delete;

  // Attaches the statistics to the bus, dropping an earlier attachment, so that nothing is ever counted twice.
  static void Subscribe();

  static int RvWatchedCount();
  static int InterstitialWatchedCount();
  static int IapPurchaseCount();
  static double TotalIapSpendUsd();
  static double TotalAdRevenueUsd();
  // Forgets every statistic and saves the store.
  static void ResetAll();

 private:
  static void Increment(std::string_view key);
  static void AddMoney(std::string_view key, double amountUsd);
  static double ReadMoney(std::string_view key);

  static inline std::vector<IEventBus::Subscription> _subs;
};

}  // namespace lorimend::services
