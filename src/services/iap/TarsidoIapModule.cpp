/*
 * Requests go out through the provider and their outcomes return through the callbacks, which
 * settle the completion slots for the start, the purchase and the restore. A delivery is first
 * checked against the orders awaiting a grant and the remembered transaction ids, then handed to
 * the waiting purchase or to the unclaimed listeners. A paid one stays in the awaiting-grant map
 * until the game marks it granted, which saves, confirms and reports it. Waiters resume inside the
 * call that completes them, so state has to be up to date before a slot is completed.
 */
#include "services/iap/TarsidoIapModule.h"

#include "services/core/ServicePreferences.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/logging/TarsidoLog.h"
#include "services/iap/NonConsumableRegistry.h"
#include "services/iap/TransactionDedupe.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view DOLLARS = "USD";

// Takes the completion by value so that it lives in the coroutine's frame; a reference would
// dangle once the calling method has returned.
template <typename T>
Task<T> Awaited(Completion<T> completion) {
  co_return co_await completion;
}

// The reason is only a view here, copied when the body runs, so pass text that outlives the task,
// as the class's constants do.
Task<PurchaseResult> Refused(std::string productId, std::string_view reason) {
  PurchaseResult failure;
  failure.productId = std::move(productId);
  failure.failureReason = reason;
  co_return failure;
}

Task<bool> NotRestored() { co_return false; }

// Through a copy, as the waiter resumes inline and may start the next purchase in the slot.
template <typename Pending>
void Finish(const Pending& pending, PurchaseResult result) {
  Completion<PurchaseResult> completion = pending.completion;
  completion.Complete(std::move(result));
}

// The class name without its namespaces, as "NullIapProvider".
std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // A failed demangling leaves a null pointer, so the raw name is used instead, and freeing null
  // is harmless. On success the buffer belongs to the caller.
  std::string name = status == 0 ? demangled : type.name();
  std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc)
  size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace

TarsidoIapModule::TarsidoIapModule(std::unique_ptr<IIapProvider> provider) : _provider(std::move(provider)) {
  // Tests the member, as the parameter has already been moved from.
  if (!_provider) throw std::invalid_argument("provider");
}

Task<> TarsidoIapModule::InitializeAsync() { co_return; }

void TarsidoIapModule::Shutdown() {
  // The provider goes first, so that it is detached before any waiter resumes; with readiness
  // cleared as well, a waiter that at once tries another purchase is refused.
  _provider->Shutdown();
  _isReady = false;
  // The store answers nothing any more, so whoever waits learns it now.
  if (_pendingPurchase) {
    PurchaseResult failure;
    failure.productId = _pendingPurchase->productId;
    failure.failureReason = SHUT_DOWN;
    Finish(*_pendingPurchase, std::move(failure));
  }
  if (_restoreTcs) _restoreTcs->Complete(false);
}

Task<> TarsidoIapModule::InitializeCatalogAsync(std::vector<ProductDefinition> catalog) {
  if (catalog.empty()) throw std::invalid_argument("Catalog must contain at least one product.");
  // Filled before the provider starts, because its callbacks look up product kinds and prices
  // here. When the catalog repeats an id, the last entry wins.
  _products.clear();
  for (const ProductDefinition& product : catalog) _products.insert_or_assign(product.productId, product);
  // An initialisation still under way ends with this one's outcome, so that its caller is not left waiting.
  if (!_initTcs || _initTcs->IsCompleted()) _initTcs = Completion<>();
  // Awaits a copy that shares the outcome, since a later call may put a new completion in the
  // slot.
  Completion<> initialized = *_initTcs;
  // Its outcome arrives as OnInitialized or OnInitializeFailed.
  (void)_provider->InitializeAsync(std::move(catalog), *this);
  co_await initialized;
}

// Not a coroutine itself: the checks, the event and the provider call run before the task is
// returned, whether or not the caller awaits it.
Task<PurchaseResult> TarsidoIapModule::PurchaseAsync(std::string productId) {
  if (!_isReady) {
    TarsidoLog::Warn(NAME, "PurchaseAsync({}) called before IAP was ready.", productId);
    return Refused(std::move(productId), NOT_INITIALIZED);
  }
  // A finished purchase stays in the slot until the next one replaces it, so an occupied slot
  // alone does not mean that one is under way.
  if (_pendingPurchase && !_pendingPurchase->completion.IsCompleted()) {
    TarsidoLog::Warn(NAME, "PurchaseAsync({}) called while the purchase of {} is pending.", productId,
                     _pendingPurchase->productId);
    return Refused(std::move(productId), EXISTING_PURCHASE_PENDING);
  }
  TarsidoSDK::EventBus().Publish(IapInitiatedEvent{productId});
  Completion<PurchaseResult> purchased;
  // The slot is filled before the provider is called, because a refusal may come back inside that
  // call and would find no purchase to fail.
  _pendingPurchase = PendingPurchase{productId, purchased};
  _provider->Purchase(productId);
  return Awaited(std::move(purchased));
}

Task<bool> TarsidoIapModule::RestorePurchasesAsync() {
  if (!_isReady) {
    TarsidoLog::Warn(NAME, "RestorePurchasesAsync called before IAP was ready.");
    return NotRestored();
  }
  if (_restoreTcs && !_restoreTcs->IsCompleted()) {
    TarsidoLog::Warn(NAME, "RestorePurchasesAsync called while a restore is pending.");
    return NotRestored();
  }
  Completion<bool> restored;
  _restoreTcs = restored;
  _provider->RestorePurchases();
  return Awaited(std::move(restored));
}

bool TarsidoIapModule::IsSubscribed(std::string_view productId) const { return _provider->IsSubscribed(productId); }

bool TarsidoIapModule::IsPurchased(std::string_view productId) const {
  // A product outside the catalog is treated as a consumable and so counts as not purchased.
  switch (KindOf(productId).value_or(ProductKind::Consumable)) {
    case ProductKind::Consumable:
      return false;
    case ProductKind::NonConsumable:
      return NonConsumableRegistry::IsPurchased(productId);
    case ProductKind::Subscription:
      return _provider->IsSubscribed(productId);
  }
  return false;
}

bool TarsidoIapModule::TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const {
  return _provider->TryGetSubscriptionStatus(productId, status);
}

std::optional<std::string> TarsidoIapModule::GetLocalizedPrice(std::string_view productId) const {
  // The optional holds a value even when no price is known; the provider's empty string passes
  // through, so callers should test for empty text too.
  return _provider->GetLocalizedPrice(productId);
}

ScopedConnection TarsidoIapModule::OnUnclaimedDelivery(std::function<void(const PurchaseResult&)> handler) {
  ScopedConnection connection = _unclaimedDelivery.Connect(std::move(handler));
  // Emptying the queue before the replay hands each held delivery out once and keeps the loop
  // clear of changes a handler causes. The new handler is already connected, so it runs before its
  // connection is returned.
  for (auto held = std::exchange(_unclaimed, {}); const PurchaseResult& delivery : held) {
    _unclaimedDelivery.Emit(delivery);
  }
  return connection;
}

void TarsidoIapModule::MarkGranted(std::string_view transactionId) {
  auto awaiting = _awaitingGrant.find(transactionId);
  // Covers unknown ids and repeated calls, as a completed grant removes its entry. Orders without
  // an id share the empty key, and each call settles one of them.
  if (awaiting == _awaitingGrant.end()) return;
  try {
    // Remembering and saving come before confirming: a confirmed order would not be delivered
    // again if the save were then lost. When the save fails the entry stays, so a later call tries
    // again; the id is then already remembered, which is why the result is ignored.
    TransactionDedupe::TryAccept(transactionId);
    // The game's grant is pending in the same store, so this one commit holds both.
    if (!ServicePreferences::Get().Flush()) {
      TarsidoLog::Error(NAME, "Grant of {} was not saved; the order stays unconfirmed.", transactionId);
      return;
    }
    IapPurchasedEvent purchased = std::move(awaiting->second);
    _awaitingGrant.erase(awaiting);
    _provider->ConfirmPendingPurchase(transactionId);
    // Reported here, once per order: an order left ungranted is delivered again at the next launch.
    TarsidoSDK::EventBus().Publish(std::move(purchased));
  } catch (...) {
    TarsidoLog::Error(NAME, DescribeError(std::current_exception()));
  }
}

void TarsidoIapModule::OnInitialized() {
  _isReady = true;
  // Records the starting state without events, giving later restores something to compare with.
  // Readiness is set above so that the waiter can purchase as soon as it resumes.
  CheckSubscriptions(false);
  if (_initTcs) _initTcs->Complete();
  const IIapProvider& provider = *_provider;
  TarsidoLog::Info(NAME, "IAP initialized via {}.", SimpleTypeName(typeid(provider)));
}

void TarsidoIapModule::OnInitializeFailed(std::string_view reason) {
  TarsidoLog::Error(NAME, "IAP init failed: {}", reason);
  // Completes normally rather than with an error.
  if (_initTcs) _initTcs->Complete();
}

void TarsidoIapModule::OnPurchaseDelivered(std::string_view productId, std::string_view transactionId,
                                           std::string_view receipt, double priceLocal, std::string_view currencyLocal,
                                           bool isSubscription, bool isFreeTrial, bool isRestore,
                                           const std::any& providerOrder) {
  try {
    // Orders without an id cannot be told apart, so each of them is granted.
    bool awaitingGrant = !transactionId.empty() && _awaitingGrant.contains(transactionId);
    // Say order A1 is delivered twice. Before its grant the awaiting map catches the second
    // delivery; after the grant the remembered id does, and the order is confirmed again because
    // the store still offers it.
    if (awaitingGrant || TransactionDedupe::WasAccepted(transactionId)) {
      TarsidoLog::Warn(NAME, "Duplicate transactionId {} suppressed.", transactionId);
      // An order still waiting for its grant is confirmed by that grant.
      if (!awaitingGrant) _provider->ConfirmPendingPurchase(transactionId);
      // The purchase awaiting it would otherwise wait for ever and refuse every later one.
      if (IsAwaitedBy(productId)) {
        PurchaseResult failure;
        failure.productId = productId;
        failure.failureReason = DUPLICATE_TRANSACTION;
        Finish(*_pendingPurchase, std::move(failure));
      }
      return;
    }
    // A restored purchase was granted when it was bought, so it is remembered at once, with the ownership below.
    if (isRestore) TransactionDedupe::TryAccept(transactionId);
    // Applies to paid and restored deliveries alike, and before the hand-over, so that IsPurchased
    // is already true when the waiter resumes.
    if (KindOf(productId) == ProductKind::NonConsumable) NonConsumableRegistry::Register(productId);

    PurchaseResult delivery;
    delivery.success = true;
    delivery.productId = productId;
    delivery.transactionId = transactionId;
    delivery.receipt = receipt;
    delivery.priceUsd = PriceUsd(productId, priceLocal, currencyLocal);
    delivery.currencyOriginal = currencyLocal;
    delivery.localPrice = priceLocal;
    delivery.localCurrency = currencyLocal;
    delivery.isSubscription = isSubscription;
    delivery.isFreeTrial = isFreeTrial;
    Deliver(delivery, isRestore, providerOrder);
  } catch (...) {
    TarsidoLog::Error(NAME, DescribeError(std::current_exception()));
  }
}

void TarsidoIapModule::Deliver(const PurchaseResult& delivery, bool isRestore, const std::any& providerOrder) {
  bool awaited = IsAwaitedBy(delivery.productId);
  if (isRestore) {
    // A restored order can also satisfy a purchase waiting for the same product. It never enters
    // the awaiting-grant map, so no bought event follows, and it is not offered as unclaimed.
    if (awaited) Finish(*_pendingPurchase, delivery);
    _provider->ConfirmPendingPurchase(delivery.transactionId);
    return;
  }
  // Must precede the hand-over: a waiter or handler may call MarkGranted at once, and without this
  // entry that call would do nothing and leave the order unconfirmed.
  _awaitingGrant.emplace(delivery.transactionId,
                         IapPurchasedEvent{delivery.productId, delivery.transactionId, delivery.priceUsd,
                                           delivery.currencyOriginal, delivery.isSubscription, delivery.isFreeTrial,
                                           delivery.localPrice, delivery.localCurrency, providerOrder});
  if (awaited) {
    Finish(*_pendingPurchase, delivery);
  } else if (_unclaimedDelivery.Empty()) {
    _unclaimed.push_back(delivery);
  } else {
    _unclaimedDelivery.Emit(delivery);
  }
}

void TarsidoIapModule::OnPurchaseFailed(std::string_view productId, std::string_view reason) {
  TarsidoLog::Error(NAME, "Purchase failed: {} — {}", productId, reason);
  TarsidoSDK::EventBus().Publish(IapFailedEvent{std::string(productId), std::string(reason)});
  if (!_pendingPurchase || _pendingPurchase->completion.IsCompleted()) return;
  // A failure that names no product of the catalog can only be the purchase under way.
  if (productId != _pendingPurchase->productId && KindOf(productId)) return;
  PurchaseResult failure;
  failure.productId = _pendingPurchase->productId;
  failure.failureReason = reason;
  Finish(*_pendingPurchase, std::move(failure));
}

void TarsidoIapModule::OnRestoreComplete(bool success) {
  // Runs before the completion, so renewal and cancellation events are out when the waiter
  // resumes. A failed restore leaves the recorded states alone.
  if (success) CheckSubscriptions(true);
  if (_restoreTcs) _restoreTcs->Complete(success);
}

std::optional<ProductKind> TarsidoIapModule::KindOf(std::string_view productId) const {
  auto product = _products.find(productId);
  if (product == _products.end()) return std::nullopt;
  return product->second.kind;
}

double TarsidoIapModule::PriceUsd(std::string_view productId, double priceLocal, std::string_view currencyLocal) const {
  // Nothing is converted: 4.99 in USD stays 4.99, 5.49 in EUR gives the catalog's dollar price,
  // and an unknown product in EUR gives 0.
  if (currencyLocal == DOLLARS) return priceLocal;
  auto product = _products.find(productId);
  return product == _products.end() ? 0 : product->second.defaultPriceUsd;
}

bool TarsidoIapModule::IsAwaitedBy(std::string_view productId) const {
  return _pendingPurchase && !_pendingPurchase->completion.IsCompleted() && _pendingPurchase->productId == productId;
}

void TarsidoIapModule::CheckSubscriptions(bool withEvents) {
  for (const auto& [productId, product] : _products) {
    if (product.kind != ProductKind::Subscription) continue;
    SubscriptionStatus status;
    // An unreliable answer keeps the earlier state, so the next reliable one is compared with
    // that.
    if (!_provider->TryGetSubscriptionStatus(productId, status) || !status.reliable) continue;
    auto earlier = _lastSubState.find(productId);
    if (withEvents && earlier != _lastSubState.end() && status.isActive) {
      const SubscriptionPair& before = earlier->second;
      // A default expiry means none was known, so its first appearance is no renewal. If expiry
      // moves from day 30 to day 60 while auto-renewal goes off, both events are published.
      if (before.expiryUtc != UtcDateTime() && status.expiryUtc > before.expiryUtc) {
        TarsidoSDK::EventBus().Publish(SubscriptionRenewedEvent{productId, "", 0});
      }
      if (before.isAutoRenewing && !status.isAutoRenewing) {
        TarsidoSDK::EventBus().Publish(SubscriptionCancelledEvent{productId, status.expiryUtc});
      }
    }
    // Stored even for an inactive subscription or a silent check, so that the same change is not
    // reported twice.
    _lastSubState.insert_or_assign(productId, SubscriptionPair{status.expiryUtc, status.isAutoRenewing});
  }
}

}  // namespace lorimend::services
