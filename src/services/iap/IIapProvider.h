#pragma once
// The store under the purchase module. Its calls start work and return at once; initialisation, deliveries,
// failures and restores come back through the callbacks, which the purchase module implements.

#include "services/core/modules/ModuleRecords.h"

#include "engine/core/Task.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

class IIapProviderCallbacks {
 public:
  virtual ~IIapProviderCallbacks() = default;

  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(std::string_view reason) = 0;
  // priceLocal is in the store's local currency; providerOrder is the adapter's own order object, or empty.
  virtual void OnPurchaseDelivered(std::string_view productId, std::string_view transactionId, std::string_view receipt,
                                   double priceLocal, std::string_view currencyLocal, bool isSubscription,
                                   bool isFreeTrial, bool isRestore, const std::any& providerOrder) = 0;
  virtual void OnPurchaseFailed(std::string_view productId, std::string_view reason) = 0;
  virtual void OnRestoreComplete(bool success) = 0;
};

class IIapProvider {
 public:
  virtual ~IIapProvider() = default;

  // Starts the store with the products and reports the outcome as OnInitialized or OnInitializeFailed. The
  // callbacks outlive the provider: the purchase module owns it.
  virtual Task<> InitializeAsync(std::vector<ProductDefinition> catalog, IIapProviderCallbacks& callbacks) = 0;
  virtual void Shutdown() = 0;
  // Ends in OnPurchaseDelivered or OnPurchaseFailed.
  virtual void Purchase(std::string_view productId) = 0;
  // Delivers owned purchases again, marked as restored, and ends in OnRestoreComplete.
  virtual void RestorePurchases() = 0;
  // Tells the store that a delivered purchase has been granted.
  virtual void ConfirmPendingPurchase(std::string_view transactionId) = 0;
  virtual bool IsSubscribed(std::string_view productId) const = 0;
  // Fills status either way; false when the store knows nothing of the product's subscription.
  virtual bool TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const = 0;
  virtual std::string GetLocalizedPrice(std::string_view productId) const = 0;
};

}  // namespace lorimend::services
