#pragma once
// In-app purchases: the store's catalog, purchases and restores that can be awaited, and what the player owns.

#include "services/core/modules/ITarsidoModule.h"
#include "services/core/modules/ModuleRecords.h"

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
};

}  // namespace lorimend::services
