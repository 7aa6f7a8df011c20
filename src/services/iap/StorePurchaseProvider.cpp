/*
 * Translates the store's signals into IIapProviderCallbacks. Initialisation is a chain of
 * connecting, fetching products and fetching purchases, each step started by the success of the
 * one before, and the task from InitializeAsync ends when the chain completes or fails. Later
 * purchase fetches use the same handlers but count as restores, told apart by _initialized. A new
 * purchase is held in _pendingOrders under its transaction id until ConfirmPendingPurchase names
 * that id.
 */
#include "services/iap/StorePurchaseProvider.h"

#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Format.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view UNKNOWN_PRODUCT = "unknown";

// A value outside the members also leaves the switch and counts as NonConsumable.
StoreProductType TypeOf(ProductKind kind) {
  switch (kind) {
    case ProductKind::Consumable:
      return StoreProductType::Consumable;
    case ProductKind::Subscription:
      return StoreProductType::Subscription;
    case ProductKind::NonConsumable:
      break;
  }
  return StoreProductType::NonConsumable;
}

// The product of the cart's first item, or none when any link is missing.
std::optional<std::string> ProductIdOf(const std::vector<StoreCartItem>& cart) {
  if (cart.empty() || !cart.front().product) return std::nullopt;
  return cart.front().product->id;
}

bool IsYes(StoreAnswer answer) { return answer == StoreAnswer::Yes; }

Task<> Awaited(Completion<> completion) { co_await completion; }

}  // namespace

StorePurchaseProvider::StorePurchaseProvider(AppStore& store) : _storeService(store) {}

// The store's handlers call into the purchase module, which may not be reached once the adapter is gone.
StorePurchaseProvider::~StorePurchaseProvider() {
  _handlers.clear();
  EndOwned();
}

Task<> StorePurchaseProvider::InitializeAsync(std::vector<ProductDefinition> catalog,
                                              IIapProviderCallbacks& callbacks) {
  _callbacks = &callbacks;
  Completion<> initialized;
  // Completing this ends the task returned below. It is set before Connect starts, as a failure
  // there may come at once.
  _initTcs = initialized;
  std::ignore = Run(Connect(std::move(catalog)));
  return Awaited(std::move(initialized));
}

Task<> StorePurchaseProvider::Connect(std::vector<ProductDefinition> catalog) {
  std::optional<std::string> error;
  // The caller drops this coroutine's result, so an escaping exception would leave the
  // initialisation task waiting; it becomes InitializeFailed instead.
  try {
    co_await ConnectAndFetch(std::move(catalog));
  } catch (...) {
    error = DescribeError(std::current_exception());
  }
  if (!error) co_return;
  TarsidoLog::Error(TAG, "Connect failed: {}", *error);
  InitializeFailed(*error);
}

Task<> StorePurchaseProvider::ConnectAndFetch(std::vector<ProductDefinition> catalog) {
  _store = &_storeService;
  // Attached before connecting, so that signals raised meanwhile are caught.
  AttachHandlers();
  _storeConnected = false;
  co_await _store->Connect();
  // Connect can return without throwing and still leave no connection, so the flag kept by the
  // handlers decides.
  if (!_storeConnected) {
    TarsidoLog::Error(TAG, "Store connect failed — see prior OnStoreDisconnected log.");
    InitializeFailed(STORE_CONNECT_FAILED);
    co_return;
  }
  std::vector<StoreProductDefinition> definitions;
  definitions.reserve(catalog.size());
  for (const ProductDefinition& product : catalog) {
    definitions.push_back(StoreProductDefinition{product.productId, TypeOf(product.kind)});
  }
  // The products arrive by signal: this coroutine ends here while the initialisation task stays
  // open.
  _store->FetchProducts(std::move(definitions));
}

void StorePurchaseProvider::AttachHandlers() {
  // Dropping old connections keeps a second initialisation from handling each signal twice.
  _handlers.clear();
  _handlers.push_back(_store->connected.Connect([this] {
    _storeConnected = true;
    TarsidoLog::Info(TAG, "Store connected.");
  }));
  _handlers.push_back(_store->disconnected.Connect([this](const std::string& message) {
    _storeConnected = false;
    TarsidoLog::Error(TAG, "Store disconnected: {}", message);
  }));
  _handlers.push_back(_store->productsFetched.Connect(
      [this](const std::vector<StoreProduct>& products) { ProductsFetched(products); }));
  _handlers.push_back(
      _store->productsFetchFailed.Connect([this](const StoreFetchFailure& failure) { ProductsFetchFailed(failure); }));
  _handlers.push_back(
      _store->purchasesFetched.Connect([this](const std::vector<StoreOrder>& orders) { PurchasesFetched(orders); }));
  _handlers.push_back(_store->purchasesFetchFailed.Connect(
      [this](const StoreFetchFailure& failure) { PurchasesFetchFailed(failure); }));
  _handlers.push_back(_store->purchasePending.Connect([this](const StoreOrder& order) { PurchasePending(order); }));
  _handlers.push_back(_store->purchaseFailed.Connect([this](const FailedOrder& failed) { PurchaseFailed(failed); }));
}

// Cuts only the signals; held orders and _store stay, so ConfirmPendingPurchase still reaches the
// store.
void StorePurchaseProvider::Shutdown() { _handlers.clear(); }

// Reports first, so that whoever awaits the task resumes with the failure already told. The task
// itself ends normally; only the callback carries the outcome.
void StorePurchaseProvider::InitializeFailed(std::string_view reason) {
  _callbacks->OnInitializeFailed(reason);
  if (_initTcs) _initTcs->Complete();
}

void StorePurchaseProvider::ProductsFetched(const std::vector<StoreProduct>& products) {
  // Products missing from the new answer are forgotten. Purchases are fetched only afterwards,
  // because PurchasesFetched skips orders whose product is not in this table.
  _products.clear();
  for (const StoreProduct& product : products) _products.insert_or_assign(product.definition.id, product);
  _store->FetchPurchases();
}

void StorePurchaseProvider::ProductsFetchFailed(const StoreFetchFailure& failure) {
  std::string reason(StoreFetchFailureReasonName(failure.reason));
  TarsidoLog::Error(TAG, "FetchProducts failed: {}", reason);
  InitializeFailed(reason);
}

void StorePurchaseProvider::PurchasesFetched(const std::vector<StoreOrder>& orders) {
  // Rebuilt from each answer, so a subscription the store no longer lists stops counting.
  _subscribedIds.clear();
  for (const StoreOrder& order : orders) {
    std::optional<std::string> productId = ProductIdOf(order.cart);
    const StoreProduct* product = productId ? Known(*productId) : nullptr;
    if (!product) continue;
    switch (product->definition.type) {
      case StoreProductType::NonConsumable: {
        // Without a transaction id the product id takes its place: an order for "no_ads" without
        // info is delivered as transaction "no_ads" with an empty receipt.
        bool hasId = order.info && !order.info->transactionId.empty();
        std::string transactionId = hasId ? order.info->transactionId : *productId;
        std::string receipt = order.info ? order.info->receipt : std::string();
        _callbacks->OnPurchaseDelivered(*productId, transactionId, receipt, product->localizedPrice,
                                        product->isoCurrencyCode, false, false, true, std::any());
        break;
      }
      case StoreProductType::Subscription:
        _subscribedIds.insert(*productId);
        break;
      case StoreProductType::Consumable:
        break;
    }
  }
  // The exchange answers the old value: the first fetch sees false and finishes initialisation, a
  // later one sees true and finishes a restore. Owned products have been delivered by then.
  if (!std::exchange(_initialized, true)) {
    _callbacks->OnInitialized();
    if (_initTcs) _initTcs->Complete();
    return;
  }
  _callbacks->OnRestoreComplete(true);
}

void StorePurchaseProvider::PurchasesFetchFailed(const StoreFetchFailure& failure) {
  TarsidoLog::Error(TAG, "FetchPurchases failed: {} — {}", StoreFetchFailureReasonName(failure.reason),
                    failure.message);
  if (!std::exchange(_initialized, true)) {
    InitializeFailed(failure.message);
    return;
  }
  _callbacks->OnRestoreComplete(false);
}

void StorePurchaseProvider::PurchasePending(const StoreOrder& order) {
  std::string productId = ProductIdOf(order.cart).value_or("");
  const StoreProduct* product = Known(productId);
  std::string transactionId = order.info ? order.info->transactionId : std::string();
  std::string receipt = order.info ? order.info->receipt : std::string();
  // Held before the callback, which may confirm this id at once.
  _pendingOrders.insert_or_assign(transactionId, order);
  bool isSubscription = product && product->definition.type == StoreProductType::Subscription;
  bool isFreeTrial = isSubscription && IsFreeTrial(productId);
  // A product missing from the table does not stop the delivery, unlike in PurchasesFetched; it
  // goes out with price 0 and no currency.
  _callbacks->OnPurchaseDelivered(productId, transactionId, receipt, product ? product->localizedPrice : 0,
                                  product ? product->isoCurrencyCode : std::string(), isSubscription, isFreeTrial,
                                  false, std::any(order));
}

void StorePurchaseProvider::PurchaseFailed(const FailedOrder& failed) {
  std::string productId = ProductIdOf(failed.cart).value_or(std::string(UNKNOWN_PRODUCT));
  std::string_view name = PurchaseFailureReasonName(failed.reason);
  std::string reason = failed.details.empty() ? std::string(name) : fmt::format("{} ({})", name, failed.details);
  TarsidoLog::Error(TAG, "PurchaseFailed: productId={}, reason={}", productId, reason);
  _callbacks->OnPurchaseFailed(productId, reason);
}

void StorePurchaseProvider::Purchase(std::string_view productId) {
  if (!_store) {
    if (_callbacks) _callbacks->OnPurchaseFailed(productId, NOT_INITIALIZED);
    return;
  }
  _store->Purchase(productId);
}

void StorePurchaseProvider::RestorePurchases() {
  if (_store) _store->FetchPurchases();
}

void StorePurchaseProvider::ConfirmPendingPurchase(std::string_view transactionId) {
  auto pending = _pendingOrders.find(transactionId);
  if (pending == _pendingOrders.end()) return;
  // Moved out and erased before the store is called, so confirming the id again does nothing and
  // changes to the map cannot touch the order in use.
  StoreOrder order = std::move(pending->second);
  _pendingOrders.erase(pending);
  if (_store) _store->ConfirmPurchase(order);
}

bool StorePurchaseProvider::IsSubscribed(std::string_view productId) const {
  return _subscribedIds.contains(productId);
}

bool StorePurchaseProvider::TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const {
  status = SubscriptionStatus();
  status.productId = productId;
  std::optional<StoreSubscriptionInfo> info;
  if (Known(productId) && _store) {
    try {
      info = _store->SubscriptionInfo(productId);
    } catch (...) {
      TarsidoLog::Warn(TAG, "Subscription info of {} failed: {}", productId, DescribeError(std::current_exception()));
    }
  }
  // With no details, or after a throw, the last fetched purchases decide; reliable stays false.
  if (!info) {
    status.isActive = _subscribedIds.contains(productId);
    return status.isActive;
  }
  status.isActive = IsYes(info->subscribed);
  status.reliable = true;
  // Without an expiry the ticks stay 0, meaning none; Unix second 0 is 621355968000000000 ticks.
  if (info->expiryUtc) status.expiryUtc = UtcDateTime{TicksFromUnixSeconds(static_cast<double>(*info->expiryUtc))};
  status.isAutoRenewing = IsYes(info->autoRenewing);
  status.isCancelled = IsYes(info->cancelled);
  status.isFreeTrial = IsYes(info->freeTrial);
  // Tells whether the subscription is active, not whether details were found: an inactive one
  // gives false with reliable true.
  return status.isActive;
}

std::string StorePurchaseProvider::GetLocalizedPrice(std::string_view productId) const {
  const StoreProduct* product = Known(productId);
  return product ? product->localizedPriceString : std::string();
}

// The pointer holds only until the next ProductsFetched clears the table.
const StoreProduct* StorePurchaseProvider::Known(std::string_view productId) const {
  auto product = _products.find(productId);
  return product == _products.end() ? nullptr : &product->second;
}

bool StorePurchaseProvider::IsFreeTrial(std::string_view productId) const {
  if (!Known(productId)) return false;
  try {
    // Needs no check of _store: products enter the table only through signals attached after it is
    // set.
    std::optional<StoreSubscriptionInfo> info = _store->SubscriptionInfo(productId);
    return info && IsYes(info->freeTrial);
  } catch (...) {
    return false;
  }
}

}  // namespace lorimend::services
