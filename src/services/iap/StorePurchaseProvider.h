#pragma once
// The purchase module's adapter for the device's app store (vendors/AppStore.h): it connects, fetches the catalog's
// products and then the owned purchases, hands owned non-consumables over again and remembers owned subscriptions,
// keeps each newly charged order pending until the purchase module confirms it, and reports everything through the
// purchase module's callbacks.
//
// The first answer to a purchase fetch, well or badly, ends the start; every later one answers a restore. An order
// whose product was not fetched is still delivered on purchase, at price 0, and skipped on restore. Main thread only,
// like the store's signals.

#include "services/iap/IIapProvider.h"

#include "engine/core/Object.h"
#include "engine/core/Wait.h"
#include "vendors/AppStore.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

class StorePurchaseProvider final : public IIapProvider, private Object {
 public:
  static constexpr std::string_view TAG = "Store";
  static constexpr std::string_view STORE_CONNECT_FAILED = "store-connect-failed";
  static constexpr std::string_view NOT_INITIALIZED = "not-initialized";

  // The store outlives the adapter.
  explicit StorePurchaseProvider(AppStore& store);
  ~StorePurchaseProvider() override;
  StorePurchaseProvider(const StorePurchaseProvider&) = delete;
  StorePurchaseProvider& operator=(const StorePurchaseProvider&) = delete;

  // Starts the connection and ends with its first outcome: the first purchase fetch, or a failure.
  Task<> InitializeAsync(std::vector<ProductDefinition> catalog, IIapProviderCallbacks& callbacks) override;
  // Detaches the store's handlers.
  void Shutdown() override;
  // Before the connection has begun, fails with "not-initialized".
  void Purchase(std::string_view productId) override;
  // Answered through the purchase fetch; before the connection has begun, never answered.
  void RestorePurchases() override;
  // An id that is not pending, a restored one among them, does nothing.
  void ConfirmPendingPurchase(std::string_view transactionId) override;
  // From the owned purchases of the last fetch only.
  bool IsSubscribed(std::string_view productId) const override;
  // Reliable when the store gives the product's subscription facts; otherwise from the last fetch.
  bool TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const override;
  // Empty before the products are fetched.
  std::string GetLocalizedPrice(std::string_view productId) const override;

 private:
  // Reports an error of the connection as the start's failure.
  Task<> Connect(std::vector<ProductDefinition> catalog);
  Task<> ConnectAndFetch(std::vector<ProductDefinition> catalog);
  void AttachHandlers();
  void ProductsFetched(const std::vector<StoreProduct>& products);
  void ProductsFetchFailed(const StoreFetchFailure& failure);
  void PurchasesFetched(const std::vector<StoreOrder>& orders);
  void PurchasesFetchFailed(const StoreFetchFailure& failure);
  void PurchasePending(const StoreOrder& order);
  void PurchaseFailed(const FailedOrder& failed);
  void InitializeFailed(std::string_view reason);
  const StoreProduct* Known(std::string_view productId) const;
  bool IsFreeTrial(std::string_view productId) const;

  AppStore& _storeService;
  IIapProviderCallbacks* _callbacks = nullptr;
  // The first purchase fetch has been answered, either way.
  bool _initialized = false;
  // Set once the connection has begun.
  AppStore* _store = nullptr;
  std::optional<Completion<>> _initTcs;
  bool _storeConnected = false;
  std::map<std::string, StoreOrder, std::less<>> _pendingOrders;
  std::set<std::string, std::less<>> _subscribedIds;
  std::map<std::string, StoreProduct, std::less<>> _products;
  std::vector<ScopedConnection> _handlers;
};

}  // namespace lorimend::services
