#pragma once
// What the player bought: whether ads are removed (by the remove-ads product or by a subscription), the one-time
// products owned, and each subscription's current period. Product ids are store ids and compare exactly.
//
// The operations change only this record and take the time from the caller. Each that may change it answers
// whether it did, so the save manager writes the document only when something changed.

#include "game/state/ActiveSubscription.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct IAPState {
  static constexpr int64_t SECONDS_PER_DAY = 86'400;

  bool isAdRemoved = false;
  bool isAdRemovedBySubscription = false;
  // Each id at most once.
  std::vector<std::string> purchasedNonConsumableIds;
  // One record per subscription product.
  std::vector<ActiveSubscription> activeSubscriptions;

  bool IsAdRemoved() const { return isAdRemoved || isAdRemovedBySubscription; }
  bool IsAdRemovedByPack() const { return isAdRemoved; }
  bool SetAdRemoved(bool removed);
  bool SetAdRemovedBySubscription(bool removed);

  // False for an empty id, or one already owned.
  bool RegisterNonConsumablePurchase(std::string_view productId);

  // None for an empty id or a product never registered.
  ActiveSubscription* GetSubscriptionEntry(std::string_view productId);
  const ActiveSubscription* GetSubscriptionEntry(std::string_view productId) const;
  // Starts a period of the given length from now, or restarts the product's period when it has one; a renewal
  // keeps the reward anchor and the renewal count. False, changing nothing, for an empty id.
  bool RegisterSubscription(std::string_view productId, int durationDays, int64_t nowUnix);
  bool IsSubscriptionActive(std::string_view productId, int64_t nowUnix) const;
  // Only while the subscription is also active.
  bool IsSubscriptionAutoRenewing(std::string_view productId, int64_t nowUnix) const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("isAdRemoved", isAdRemoved);
    v("isAdRemovedBySubscription", isAdRemovedBySubscription);
    v("purchasedNonConsumableIds", purchasedNonConsumableIds);
    v("activeSubscriptions", activeSubscriptions);
  }
  friend bool operator==(const IAPState&, const IAPState&) = default;
};

}  // namespace lorimend
