/*
 * Changes and queries the purchase record, with both lists searched linearly by product id. The
 * setters compare the old value with the new to report a change, and the subscription queries
 * share one lookup, so an unknown product reads as inactive.
 */
#include "game/state/IAPState.h"

#include <algorithm>
#include <utility>

namespace lorimend {

bool IAPState::SetAdRemoved(bool removed) { return std::exchange(isAdRemoved, removed) != removed; }

bool IAPState::SetAdRemovedBySubscription(bool removed) {
  return std::exchange(isAdRemovedBySubscription, removed) != removed;
}

bool IAPState::RegisterNonConsumablePurchase(std::string_view productId) {
  if (productId.empty() || std::ranges::find(purchasedNonConsumableIds, productId) != purchasedNonConsumableIds.end())
    return false;
  purchasedNonConsumableIds.emplace_back(productId);
  return true;
}

ActiveSubscription* IAPState::GetSubscriptionEntry(std::string_view productId) {
  // Without as_const this overload would call itself forever. Removing const is valid because the
  // entry belongs to this non-const object.
  return const_cast<ActiveSubscription*>(std::as_const(*this).GetSubscriptionEntry(productId));
}

const ActiveSubscription* IAPState::GetSubscriptionEntry(std::string_view productId) const {
  if (productId.empty()) return nullptr;
  auto found = std::ranges::find(activeSubscriptions, productId, &ActiveSubscription::productId);
  return found == activeSubscriptions.end() ? nullptr : &*found;
}

bool IAPState::RegisterSubscription(std::string_view productId, int durationDays, int64_t nowUnix) {
  if (productId.empty()) return false;
  // Counts from now, not from the old expiry: renewing for 30 days with 5 left gives 30 days
  // (2,592,000 seconds), not 35.
  int64_t expires = nowUnix + static_cast<int64_t>(durationDays) * SECONDS_PER_DAY;
  ActiveSubscription* entry = GetSubscriptionEntry(productId);
  if (!entry) {
    // Growing the list can move its entries, so pointers from an earlier GetSubscriptionEntry may
    // dangle after this.
    entry = &activeSubscriptions.emplace_back();
    entry->productId = productId;
  }
  entry->startedUnix = nowUnix;
  entry->expiresUnix = expires;
  entry->autoRenewing = true;
  entry->cancelReported = false;
  return true;
}

bool IAPState::IsSubscriptionActive(std::string_view productId, int64_t nowUnix) const {
  const ActiveSubscription* entry = GetSubscriptionEntry(productId);
  return entry && entry->IsActiveAt(nowUnix);
}

bool IAPState::IsSubscriptionAutoRenewing(std::string_view productId, int64_t nowUnix) const {
  const ActiveSubscription* entry = GetSubscriptionEntry(productId);
  return entry && entry->autoRenewing && entry->IsActiveAt(nowUnix);
}

}  // namespace lorimend
