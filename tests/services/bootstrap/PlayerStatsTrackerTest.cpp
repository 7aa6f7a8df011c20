/*
 * Publishes ad and purchase events on the SDK's event bus and checks the counts and money totals
 * that the tracker keeps in a preference store. The fixture opens a store in a temporary folder
 * and subscribes the tracker before each test, then shuts the registry down and detaches the
 * store. Reopening the same file stands for a new launch. Failures inside the tracker are caught
 * by the bus, so tests look for them in the captured log.
 */
#include "services/bootstrap/PlayerStatsTracker.h"

#include "services/core/ServicePreferences.h"
#include "services/core/TarsidoSDK.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;
using lorimend::testing::TempFolder;

class PlayerStatsTrackerTest : public ::testing::Test {
 protected:
  PlayerStatsTrackerTest() {
    OpenStore();
    PlayerStatsTracker::Subscribe();
  }
  // The members are destroyed after this body, so the global store pointer is cleared while the
  // store it points to still exists.
  ~PlayerStatsTrackerTest() override {
    TarsidoSDK::Shutdown();
    ServicePreferences::Use(nullptr);
  }

  // As a new launch would.
  void OpenStore() {
    // The pointer is cleared first so that it never refers to a closed store. The old store is
    // gone before the file is opened again, so later reads show what was really saved.
    ServicePreferences::Use(nullptr);
    store.reset();
    store.emplace(folder / "preferences.db");
    ServicePreferences::Use(&*store);
  }

  template <typename T>
  static void Publish(T payload) {
    TarsidoSDK::EventBus().Publish(std::move(payload));
  }

  TempFolder folder;
  std::optional<Preferences> store;
};

AdClosedEvent Closed(AdFormat format) { return {"unit", format, "end"}; }
// One price fills both amounts, each in USD, so the expected sums need no conversion.
IapPurchasedEvent Purchased(double priceUsd, bool isFreeTrial) {
  return {"gems", "t", priceUsd, "USD", false, isFreeTrial, priceUsd, "USD", {}};
}

TEST_F(PlayerStatsTrackerTest, CountsWhatThePayloadsReportAndKeepsItAcrossLaunches) {
  Publish(AdRewardedEvent{"unit", "shop", "diamonds", 5});
  // A rewarded ad is counted by its reward event, so closing it adds nothing: the count stays at
  // 1. The interstitial is counted by its closing, and the banner by neither.
  Publish(Closed(AdFormat::Rewarded));
  Publish(Closed(AdFormat::Interstitial));
  Publish(Closed(AdFormat::Banner));
  Publish(Purchased(4.99, false));
  // The free trial adds neither a purchase nor 9.99 of spend. The renewal below adds 1.5 to the
  // spend but leaves the purchase count at 1.
  Publish(Purchased(9.99, true));
  Publish(SubscriptionRenewedEvent{"weekly", "", 1.5});
  Publish(AdImpressionEvent{"unit", AdFormat::Rewarded, "net", 0.02, "shop", "c"});

  OpenStore();
  EXPECT_EQ(PlayerStatsTracker::RvWatchedCount(), 1);
  EXPECT_EQ(PlayerStatsTracker::InterstitialWatchedCount(), 1);
  EXPECT_EQ(PlayerStatsTracker::IapPurchaseCount(), 1);
  EXPECT_EQ(PlayerStatsTracker::TotalIapSpendUsd(), 4.99 + 1.5);
  EXPECT_EQ(PlayerStatsTracker::TotalAdRevenueUsd(), 0.02);
}

TEST_F(PlayerStatsTrackerTest, MoneyIsKeptAsItsShortestExactText) {
  Publish(AdImpressionEvent{"unit", AdFormat::Banner, "net", 0.1, "", ""});
  Publish(AdImpressionEvent{"unit", AdFormat::Banner, "net", 0.2, "", ""});

  // In doubles 0.1 + 0.2 is not 0.3. Text rounded to "0.3" would read back as a different number
  // and fail the exact comparison below.
  EXPECT_EQ(store->GetString(PlayerStatsTracker::AD_REVENUE_KEY), "0.30000000000000004");
  EXPECT_EQ(PlayerStatsTracker::TotalAdRevenueUsd(), 0.1 + 0.2);
}

TEST_F(PlayerStatsTrackerTest, SubscribingAgainNeverCountsTwice) {
  PlayerStatsTracker::Subscribe();
  Publish(AdRewardedEvent{"unit", "shop", "diamonds", 5});
  EXPECT_EQ(PlayerStatsTracker::RvWatchedCount(), 1);
}

TEST_F(PlayerStatsTrackerTest, AnUnreadableTotalIsLoggedAndLeftAsItWas) {
  LogCapture log;
  store->SetString(PlayerStatsTracker::IAP_SPEND_KEY, "4,99");

  Publish(Purchased(1, false));

  EXPECT_EQ(store->GetString(PlayerStatsTracker::IAP_SPEND_KEY), "4,99");
  EXPECT_TRUE(
      log.Contains("[Tarsido.EventBus] Subscriber for IapPurchasedEvent threw: the statistic "
                   "tarsido.sdk.stats.iap_spend_usd holds '4,99', which is no number"));
}

TEST_F(PlayerStatsTrackerTest, AnAmountThatIsNoNumberLeavesTheTotalAlone) {
  Publish(AdImpressionEvent{"unit", AdFormat::Banner, "net", 0.5, "", ""});
  // NaN or infinity, once added, would stay in the sum for good, so neither may reach the stored
  // 0.5.
  Publish(AdImpressionEvent{"unit", AdFormat::Banner, "net", std::numeric_limits<double>::quiet_NaN(), "", ""});
  Publish(AdImpressionEvent{"unit", AdFormat::Banner, "net", std::numeric_limits<double>::infinity(), "", ""});
  EXPECT_EQ(PlayerStatsTracker::TotalAdRevenueUsd(), 0.5);
}

TEST_F(PlayerStatsTrackerTest, ResetForgetsEveryStatisticForGood) {
  Publish(AdRewardedEvent{"unit", "shop", "diamonds", 5});
  Publish(Purchased(4.99, false));
  store->SetString("other", "kept");

  PlayerStatsTracker::ResetAll();
  // Reading through a reopened store shows that the reset reached the file.
  OpenStore();

  EXPECT_EQ(PlayerStatsTracker::RvWatchedCount(), 0);
  EXPECT_EQ(PlayerStatsTracker::IapPurchaseCount(), 0);
  EXPECT_EQ(PlayerStatsTracker::TotalIapSpendUsd(), 0);
  EXPECT_FALSE(store->Has(PlayerStatsTracker::IAP_SPEND_KEY));
  EXPECT_EQ(store->GetString("other"), "kept");
}

TEST_F(PlayerStatsTrackerTest, WithoutAStoreACountFailsLoudly) {
  LogCapture log;
  ServicePreferences::Use(nullptr);
  Publish(AdRewardedEvent{"unit", "shop", "diamonds", 5});
  EXPECT_TRUE(log.Contains(
      "[Tarsido.EventBus] Subscriber for AdRewardedEvent threw: the service modules were given no preference store"));
}

TEST_F(PlayerStatsTrackerTest, ShuttingTheRegistryDownStopsTheCounting) {
  // The store is still attached here, so a count of 0 comes from the lost subscription and not
  // from a failed write.
  TarsidoSDK::Shutdown();
  Publish(AdRewardedEvent{"unit", "shop", "diamonds", 5});
  EXPECT_EQ(PlayerStatsTracker::RvWatchedCount(), 0);
}

}  // namespace
}  // namespace lorimend::services
