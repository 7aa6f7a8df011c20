#pragma once
// The purchase module: starts the store from the product catalog, turns a purchase into an awaitable result,
// restores earlier purchases, grants every delivered order once, remembers the owned non-consumables, follows
// subscription renewals and cancellations, and reports purchases on the event bus.
//
// One purchase and one restore can be under way at a time; a second one is refused at once rather than leaving the
// first caller waiting for ever. A purchase ends only with the store's answer for its own product (or with a
// failure that names no product of the catalog). A paid delivery is confirmed with the store only once the game has
// granted it (see IIapModule), and reported as bought on the event bus at that grant, once per order; one that no
// purchase awaits is handed to the game as unclaimed. A delivery of an order already granted ends the purchase that
// awaits it with "DuplicateTransaction".
// Main thread only, callbacks included.

#include "services/core/events/EventPayloads.h"
#include "services/core/modules/IIapModule.h"
#include "services/iap/IIapProvider.h"

#include "engine/core/Signal.h"
#include "engine/core/Wait.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class TarsidoIapModule final : public IIapModule, public IIapProviderCallbacks {
 public:
  static constexpr std::string_view NAME = "IAP";
  // Failure reasons of purchases the module refuses itself.
  static constexpr std::string_view NOT_INITIALIZED = "not-initialized";
  static constexpr std::string_view EXISTING_PURCHASE_PENDING = "ExistingPurchasePending";
  static constexpr std::string_view SHUT_DOWN = "shut-down";
  // A purchase whose delivery was one already granted.
  static constexpr std::string_view DUPLICATE_TRANSACTION = "DuplicateTransaction";

  // A null provider is refused with std::invalid_argument.
  explicit TarsidoIapModule(std::unique_ptr<IIapProvider> provider);

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // The store starts only with the catalog.
  Task<> InitializeAsync() override;
  // Fails a purchase under way with "shut-down" and answers a restore under way with false.
  void Shutdown() override;

  // Fails with std::invalid_argument for an empty catalog. Completes once the store has answered either way; IsReady
  // tells which. An initialisation still under way completes with the next one.
  Task<> InitializeCatalogAsync(std::vector<ProductDefinition> catalog) override;
  Task<PurchaseResult> PurchaseAsync(std::string productId) override;
  // False at once before the store is ready or while another restore is under way.
  Task<bool> RestorePurchasesAsync() override;
  bool IsSubscribed(std::string_view productId) const override;
  // False for consumables and products outside the catalog.
  bool IsPurchased(std::string_view productId) const override;
  bool TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const override;
  std::optional<std::string> GetLocalizedPrice(std::string_view productId) const override;
  ScopedConnection OnUnclaimedDelivery(std::function<void(const PurchaseResult&)> handler) override;
  void MarkGranted(std::string_view transactionId) override;

  void OnInitialized() override;
  void OnInitializeFailed(std::string_view reason) override;
  void OnPurchaseDelivered(std::string_view productId, std::string_view transactionId, std::string_view receipt,
                           double priceLocal, std::string_view currencyLocal, bool isSubscription, bool isFreeTrial,
                           bool isRestore, const std::any& providerOrder) override;
  void OnPurchaseFailed(std::string_view productId, std::string_view reason) override;
  void OnRestoreComplete(bool success) override;

 private:
  // The last reliable state seen of a subscription.
  struct SubscriptionPair {
    UtcDateTime expiryUtc;
    bool isAutoRenewing = false;
  };
  struct PendingPurchase {
    std::string productId;
    Completion<PurchaseResult> completion;
  };

  std::optional<ProductKind> KindOf(std::string_view productId) const;
  // The local price when it is in dollars, else the catalog's price of the product.
  double PriceUsd(std::string_view productId, double priceLocal, std::string_view currencyLocal) const;
  bool IsAwaitedBy(std::string_view productId) const;
  void Deliver(const PurchaseResult& delivery, bool isRestore, const std::any& providerOrder);
  void CheckSubscriptions(bool withEvents);

  std::unique_ptr<IIapProvider> _provider;
  std::map<std::string, ProductDefinition, std::less<>> _products;
  std::map<std::string, SubscriptionPair, std::less<>> _lastSubState;
  std::optional<Completion<>> _initTcs;
  std::optional<PendingPurchase> _pendingPurchase;
  std::optional<Completion<bool>> _restoreTcs;
  bool _isReady = false;
  // Paid deliveries handed out and not yet granted, by transaction id (several without one), with their report.
  std::multimap<std::string, IapPurchasedEvent, std::less<>> _awaitingGrant;
  // Unclaimed deliveries that came while nobody listened.
  std::deque<PurchaseResult> _unclaimed;
  Signal<const PurchaseResult&> _unclaimedDelivery;
};

}  // namespace lorimend::services
