#pragma once
// The store of a build without one: initialisation fails at once with "no-iap-provider", so the purchase module
// never becomes ready, nothing is owned or subscribed, and purchases, restores and confirmations do nothing.

#include "services/iap/IIapProvider.h"

namespace lorimend::services {

class NullIapProvider final : public IIapProvider {
 public:
  static constexpr std::string_view REASON = "no-iap-provider";

  Task<> InitializeAsync(std::vector<ProductDefinition> catalog, IIapProviderCallbacks& callbacks) override;
  void Shutdown() override {}
  void Purchase(std::string_view) override {}
  void RestorePurchases() override {}
  void ConfirmPendingPurchase(std::string_view) override {}
  bool IsSubscribed(std::string_view) const override { return false; }
  bool TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const override;
  std::string GetLocalizedPrice(std::string_view) const override { return {}; }
};

}  // namespace lorimend::services
