/*
 * Checks the purchase state on its own, with no save or scene behind it: two separate flags that
 * remove ads, the list of one-time products, and subscription records with a start and an end.
 * Times are Unix seconds handed in by the caller, so results do not depend on the clock. Most
 * subscription tests register a period first and then query or renew it by product id.
 */
#include "game/state/IAPState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr int64_t NOW = 1'750'000'000;
constexpr int64_t DAY = 86'400;
constexpr const char* WEEKLY = "lorimend.vip.weekly";

TEST(IAPState, AdsAreRemovedByThePackOrBySubscription) {
  struct Case {
    bool byPack, bySubscription, removed;
  };
  for (auto [byPack, bySubscription, removed] :
       {Case{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}}) {
    IAPState iap;
    iap.isAdRemoved = byPack;
    iap.isAdRemovedBySubscription = bySubscription;
    EXPECT_EQ(iap.IsAdRemoved(), removed) << byPack << bySubscription;
    // This answer covers the pack alone, so a subscription must not turn it true.
    EXPECT_EQ(iap.IsAdRemovedByPack(), byPack) << byPack << bySubscription;
  }
}

TEST(IAPState, SettingAdsRemovedAnswersWhetherItChanged) {
  IAPState iap;
  EXPECT_TRUE(iap.SetAdRemoved(true));
  EXPECT_FALSE(iap.SetAdRemoved(true));
  EXPECT_FALSE(iap.SetAdRemovedBySubscription(false));
  EXPECT_TRUE(iap.SetAdRemovedBySubscription(true));
  // The result speaks of this one flag, not of the outcome: clearing the pack answers true
  // although the subscription still removes ads.
  EXPECT_TRUE(iap.SetAdRemoved(false));
  EXPECT_FALSE(iap.isAdRemoved);
  EXPECT_TRUE(iap.isAdRemovedBySubscription);
}

TEST(IAPState, ListsAOneTimeProductOnce) {
  IAPState iap;
  EXPECT_TRUE(iap.RegisterNonConsumablePurchase("remove_ads"));
  EXPECT_FALSE(iap.RegisterNonConsumablePurchase("remove_ads"));
  EXPECT_FALSE(iap.RegisterNonConsumablePurchase(""));
  EXPECT_TRUE(iap.RegisterNonConsumablePurchase("Remove_Ads")) << "store ids compare with case";
  EXPECT_EQ(iap.purchasedNonConsumableIds, (std::vector<std::string>{"remove_ads", "Remove_Ads"}));
}

TEST(IAPState, RegisteringStartsAPeriodFromNow) {
  IAPState iap;
  ASSERT_TRUE(iap.RegisterSubscription(WEEKLY, 7, NOW));
  ActiveSubscription expected;
  expected.productId = WEEKLY;
  expected.startedUnix = NOW;
  // 7 days are 604,800 seconds, counted from the moment of registering.
  expected.expiresUnix = NOW + 7 * DAY;
  EXPECT_EQ(iap.activeSubscriptions, std::vector<ActiveSubscription>{expected});
  EXPECT_EQ(iap.GetSubscriptionEntry(WEEKLY), &iap.activeSubscriptions[0]);
}

TEST(IAPState, RenewingRestartsThePeriodAndKeepsTheRest) {
  IAPState iap;
  // Registered first, so the weekly entry sits at index 1. A renewal that appended or reordered
  // entries would show in the checks below.
  iap.RegisterSubscription("other", 30, NOW);
  iap.RegisterSubscription(WEEKLY, 7, NOW);
  ActiveSubscription& weekly = *iap.GetSubscriptionEntry(WEEKLY);
  weekly.lastRewardGrantedUnix = NOW + DAY;
  weekly.renewalCount = 2;
  weekly.lastKnownExpireDateIso = "2025-06-22T15:06:40Z";
  weekly.autoRenewing = false;
  weekly.cancelReported = true;

  // Renewed with three days left. The new end is NOW + 11 days, not 14, because the unused days
  // are not added.
  int64_t renewedAt = NOW + 4 * DAY;
  ASSERT_TRUE(iap.RegisterSubscription(WEEKLY, 7, renewedAt));
  ASSERT_EQ(iap.activeSubscriptions.size(), 2u);
  const ActiveSubscription& renewed = iap.activeSubscriptions[1];
  EXPECT_EQ(renewed.startedUnix, renewedAt);
  EXPECT_EQ(renewed.expiresUnix, renewedAt + 7 * DAY);
  // Renewing also clears the signs of a cancellation, while the reward time, the renewal count and
  // the stored expiry text stay as they were. Registering does not raise the count itself.
  EXPECT_TRUE(renewed.autoRenewing);
  EXPECT_FALSE(renewed.cancelReported);
  EXPECT_EQ(renewed.lastRewardGrantedUnix, NOW + DAY);
  EXPECT_EQ(renewed.renewalCount, 2);
  EXPECT_EQ(renewed.lastKnownExpireDateIso, "2025-06-22T15:06:40Z");
}

TEST(IAPState, ASubscriptionIsActiveUntilTheSecondItExpires) {
  struct Case {
    int64_t now;
    bool autoRenewing, active, renewing;
  };
  // The end is exclusive: active at NOW + 604,799 seconds, over at NOW + 604,800. Renewing needs
  // both the flag and a running period, so the third row answers false despite its flag, and the
  // last is active without renewing.
  for (auto [now, autoRenewing, active, renewing] : {Case{NOW, true, true, true},
                                                     {NOW + 7 * DAY - 1, true, true, true},
                                                     {NOW + 7 * DAY, true, false, false},
                                                     {NOW, false, true, false}}) {
    IAPState iap;
    iap.RegisterSubscription(WEEKLY, 7, NOW);
    iap.GetSubscriptionEntry(WEEKLY)->autoRenewing = autoRenewing;
    EXPECT_EQ(iap.IsSubscriptionActive(WEEKLY, now), active) << now - NOW;
    EXPECT_EQ(iap.IsSubscriptionAutoRenewing(WEEKLY, now), renewing) << now - NOW;
  }
}

TEST(IAPState, UnknownAndEmptyIdsHaveNoSubscription) {
  IAPState iap;
  // An entry with an empty id and time left: a plain comparison of ids would find it for "".
  iap.activeSubscriptions.push_back({});
  iap.activeSubscriptions[0].expiresUnix = NOW + DAY;
  for (const char* id : {"", "unknown"}) {
    EXPECT_EQ(iap.GetSubscriptionEntry(id), nullptr) << id;
    EXPECT_FALSE(iap.IsSubscriptionActive(id, NOW)) << id;
    EXPECT_FALSE(iap.IsSubscriptionAutoRenewing(id, NOW)) << id;
  }
  // Refused outright: it neither adds an entry nor renews the blank one.
  EXPECT_FALSE(iap.RegisterSubscription("", 7, NOW));
  EXPECT_EQ(iap.activeSubscriptions.size(), 1u);
}

TEST(IAPState, LongPeriodsDoNotOverflow) {
  IAPState iap;
  iap.RegisterSubscription(WEEKLY, 36'500, NOW);
  // 36,500 * 86,400 is 3,153,600,000, more than a 32-bit int holds, so the days must be widened
  // before they are multiplied.
  EXPECT_EQ(iap.GetSubscriptionEntry(WEEKLY)->expiresUnix, NOW + int64_t{36'500} * DAY);
}

}  // namespace
}  // namespace lorimend
