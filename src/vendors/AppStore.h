#pragma once
// The client of the device's app store: connect, fetch the products and the owned purchases, buy, and confirm a
// delivered order so that the store stops handing it out again. Every answer arrives through the signals below, on
// the main thread. An order the store has charged stays pending, and is announced again at every launch, until it is
// confirmed.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

enum class StoreProductType { Consumable, NonConsumable, Subscription };

struct StoreProductDefinition {
  std::string id;
  StoreProductType type = StoreProductType::Consumable;
};

struct StoreProduct {
  StoreProductDefinition definition;
  double localizedPrice = 0;
  // Empty when the store does not say.
  std::string isoCurrencyCode;
  std::string localizedPriceString;
};

struct StoreCartItem {
  // None when the store no longer knows the product.
  std::optional<StoreProductDefinition> product;
};

struct StoreOrderInfo {
  std::string transactionId;
  std::string receipt;
};

struct StoreOrder {
  std::vector<StoreCartItem> cart;
  std::optional<StoreOrderInfo> info;
  // What the player was charged, for revenue reports.
  double price = 0;
  std::string isoCurrencyCode;
};

// The failures a purchase can end in, told apart by name.
enum class PurchaseFailureReason {
  UserCancelled,
  PaymentDeclined,
  ProductUnavailable,
  PurchasingUnavailable,
  NetworkError,
  DuplicateTransaction,
  AlreadyOwned,
  ExistingPurchasePending,
  Unknown,
};

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

struct FailedOrder {
  std::vector<StoreCartItem> cart;
  PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
  // Empty when the store has nothing to add.
  std::string details;
};

enum class StoreFetchFailureReason { StoreUnavailable, NetworkError, Unknown };

std::string_view StoreFetchFailureReasonName(StoreFetchFailureReason reason);

struct StoreFetchFailure {
  StoreFetchFailureReason reason = StoreFetchFailureReason::Unknown;
  std::string message;
};

// The store's own answer to a question about a subscription.
enum class StoreAnswer { No, Yes, Unsupported };

struct StoreSubscriptionInfo {
  StoreAnswer subscribed = StoreAnswer::No;
  // Unix seconds.
  std::optional<int64_t> expiryUtc;
  StoreAnswer autoRenewing = StoreAnswer::No;
  StoreAnswer cancelled = StoreAnswer::No;
  StoreAnswer freeTrial = StoreAnswer::No;
};

class AppStore {
 public:
  virtual ~AppStore() = default;

  // Ends once the store has answered, with connected or disconnected fired before.
  virtual Task<> Connect() = 0;
  virtual void FetchProducts(std::vector<StoreProductDefinition> definitions) = 0;
  // Answered with purchasesFetched: the owned, confirmed orders.
  virtual void FetchPurchases() = 0;
  virtual void Purchase(std::string_view productId) = 0;
  virtual void ConfirmPurchase(const StoreOrder& order) = 0;
  // None for a product the store has no subscription facts about.
  virtual std::optional<StoreSubscriptionInfo> SubscriptionInfo(std::string_view productId) const = 0;

  Signal<> connected;
  Signal<const std::string&> disconnected;
  Signal<const std::vector<StoreProduct>&> productsFetched;
  Signal<const StoreFetchFailure&> productsFetchFailed;
  Signal<const std::vector<StoreOrder>&> purchasesFetched;
  Signal<const StoreFetchFailure&> purchasesFetchFailed;
  Signal<const StoreOrder&> purchasePending;
  Signal<const FailedOrder&> purchaseFailed;
};

}  // namespace lorimend
