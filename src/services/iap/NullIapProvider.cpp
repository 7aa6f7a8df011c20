/*
 * Reports failure through the callback before the task ends, and resets a caller's status so that
 * only the product id is set.
 */
#include "services/iap/NullIapProvider.h"

namespace lorimend::services {

Task<> NullIapProvider::InitializeAsync(std::vector<ProductDefinition>, IIapProviderCallbacks& callbacks) {
  callbacks.OnInitializeFailed(REASON);
  co_return;
}

bool NullIapProvider::TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const {
  status = SubscriptionStatus();
  status.productId = productId;
  return false;
}

}  // namespace lorimend::services
