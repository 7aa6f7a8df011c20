#pragma once
// In-app purchases: the store's catalog, purchases and restores that can be awaited, and what the player owns.
//
// A paid delivery is confirmed with the store only once the game says it has granted it, so that an order is never
// confirmed and lost: the game writes its grant into the preference store and calls MarkGranted with the order's
// transaction id, which commits the grant together with the record of the id, then confirms. A delivery that no
// purchase awaits (the game was killed after paying, or the payment arrived late) is handed to the game through
// OnUnclaimedDelivery instead, and held until a handler listens.

#include "services/core/modules/ITarsidoModule.h"
#include "services/core/modules/ModuleRecords.h"

#include "engine/core/Signal.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

class IIapModule : public virtual ITarsidoModule {
 public:
  // Connects the store with these products.
  virtual Task<> InitializeCatalogAsync(std::vector<ProductDefinition> catalog) = 0;
  virtual Task<PurchaseResult> PurchaseAsync(std::string productId) = 0;
  // Whether the restore succeeded.
  virtual Task<bool> RestorePurchasesAsync() = 0;
  virtual bool IsSubscribed(std::string_view productId) const = 0;
  virtual bool IsPurchased(std::string_view productId) const = 0;
  // Fills status either way; false when the store knows nothing of the product's subscription.
  virtual bool TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const = 0;
  // None when the store has no price for the product.
  virtual std::optional<std::string> GetLocalizedPrice(std::string_view productId) const = 0;
  // Called with each paid delivery that no purchase awaits; the deliveries held until now are handed to the new
  // handler at once, inside this call.
  [[nodiscard]] virtual ScopedConnection OnUnclaimedDelivery(std::function<void(const PurchaseResult&)> handler) = 0;
  // The game has written the grant of this delivered order into the preference store: commits it with the record of
  // the transaction id, confirms the order with the store and reports it as bought on the event bus. An id that is not
  // awaiting its grant does nothing; the empty id grants one of the deliveries that came without an id.
  virtual void MarkGranted(std::string_view transactionId) = 0;
};

}  // namespace lorimend::services
